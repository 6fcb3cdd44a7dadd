// Every test of this program works with the program's importers and exporters in place, as the
// program installs them at its start.
#include "exchange/exchange_table.h"

#include <gtest/gtest.h>

namespace {

class ExchangeTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override { worktable::setFileExchange(exchange::programFileExchange); }
    void TearDown() override { worktable::setFileExchange({}); }
};

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ExchangeTableEnvironment);

} // namespace
