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
//
// A setting the program or a test puts in place that is a plain value (a table of functions, the
// faults a writer simulates) rather than an object with an interface is kept the same way, in a
// slot that its type names (so give it a type of its own):
//
//     const Value& thing()           { return platform::valueInForce<Value>(); }
//     void setThing(Value value)     { platform::installValue(std::move(value)); }
//     using ScopedThing = platform::ScopedValue<Value>;
//
// The slot holds a copy; it starts as a value-initialised Value, which must mean "nothing put in".

#include <utility>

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
    explicit ScopedService(Service& service) : previous_(installedService<Service>())
    {
        installedService<Service>() = &service;
    }
    ~ScopedService() { installedService<Service>() = previous_; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* previous_;
};

// The value in force of this type's slot.
template <typename Value>
Value& valueInForce()
{
    static Value value{};
    return value;
}

// Puts a value in the slot for the rest of the run.
template <typename Value>
void installValue(Value value)
{
    valueInForce<Value>() = std::move(value);
}

// Puts a value in the slot for the lifetime of this object and restores the previous one after.
template <typename Value>
class ScopedValue {
public:
    explicit ScopedValue(Value value) : previous_(std::exchange(valueInForce<Value>(), std::move(value))) { }
    ~ScopedValue() { valueInForce<Value>() = std::move(previous_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    Value previous_;
};

} // namespace platform
