#pragma once
// The one way a replaceable service is kept: an interface whose implementation the program (or a
// test) installs, with a default that needs no window when none is installed.
//
//     Service& thing()                { return platform::serviceInForce<Service, Default>(); }
//     void setThing(Service* service) { platform::installService(service); }
//     using ScopedThing = platform::ScopedService<Service>;
//
// The installed service is not owned; installing nullptr restores the default. The default is
// built on first use and lives until the program ends.

namespace platform {

// The installed service of this interface; nullptr while the default answers.
template <typename Service>
Service*& installedService()
{
    static Service* service = nullptr;
    return service;
}

// The installed service, or the default.
template <typename Service, typename Default>
Service& serviceInForce()
{
    static Default fallback;
    Service* service = installedService<Service>();
    return service ? *service : fallback;
}

// Installs a service (not owned); nullptr restores the default.
template <typename Service>
void installService(Service* service)
{
    installedService<Service>() = service;
}

// Installs a service for the lifetime of this object and restores the previous one after.
template <typename Service>
class ScopedService {
public:
    explicit ScopedService(Service& service)
        : previous_(installedService<Service>())
    {
        installedService<Service>() = &service;
    }
    ~ScopedService() { installedService<Service>() = previous_; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* previous_;
};

} // namespace platform
