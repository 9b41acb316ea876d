/*
 * Tests plat::ServiceHosts. Read returns an environment variable's value only when it is a plain
 * host name, otherwise the fallback. ConnectionHost and RssHost are read once from fixed
 * variables. ScopedEnv sets or clears a variable for one case. The defaults end in ".invalid" so
 * that an unconfigured program resolves nothing.
 */
#include "ScopedEnv.h"
#include "platform/PlatformServiceHosts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* kVariable = "QUILLORA_TEST_SERVICE_HOST";
constexpr const char* kFallback = "fallback.invalid";

// Requires at least one character before ".invalid", so ".invalid" by itself does not count.
bool EndsWithInvalid(const std::string& name)
{
    const std::string tail = ".invalid";
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(PlatformServiceHosts, PlainHostNamesOverrideTheDefault)
{
    // 59 'a's plus ".test" make 64 characters, which are accepted; 60 make 65, which fall back. A
    // port, an embedded CRLF with a second header and a space each fall back too.
    const struct {
        const char* what;
        std::optional<std::string> value;
        std::string expected;
    } cases[] = {
        {"unset", std::nullopt, kFallback},
        {"empty", "", kFallback},
        {"a name", "service.example.test", "service.example.test"},
        {"digits and dashes", "10-1.svc-2.test", "10-1.svc-2.test"},
        {"64 characters", std::string(59, 'a') + ".test", std::string(59, 'a') + ".test"},
        {"65 characters", std::string(60, 'a') + ".test", kFallback},
        {"a port", "service.example.test:8082", kFallback},
        {"a second header line", "h.test\r\nX-Online-Host:elsewhere.test", kFallback},
        {"a space", "h .test", kFallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env(kVariable, c.value);
        EXPECT_EQ(plat::ServiceHosts::Read(kVariable, kFallback), c.expected);
    }
}

// Without settings the reader must not reach anyone: both names lie under ".invalid".
TEST(PlatformServiceHosts, DefaultsNeverResolve)
{
    EXPECT_TRUE(EndsWithInvalid(plat::ServiceHosts::kDefaultConnectionHost));
    EXPECT_TRUE(EndsWithInvalid(plat::ServiceHosts::kDefaultRssHost));
    const std::string connection = plat::ServiceHosts::ConnectionHost();
    const std::string rss = plat::ServiceHosts::RssHost();
    // Comparing against Read of the same variables lets the test pass whether or not they are set
    // in the environment.
    EXPECT_EQ(connection, plat::ServiceHosts::Read("QUILLORA_SERVICE_HOST", plat::ServiceHosts::kDefaultConnectionHost));
    EXPECT_EQ(rss, plat::ServiceHosts::Read("QUILLORA_RSS_HOST", plat::ServiceHosts::kDefaultRssHost));
    if (!std::getenv("QUILLORA_SERVICE_HOST")) {
        EXPECT_EQ(connection, plat::ServiceHosts::kDefaultConnectionHost);
    }
    if (!std::getenv("QUILLORA_RSS_HOST")) {
        EXPECT_EQ(rss, plat::ServiceHosts::kDefaultRssHost);
    }
    // Read once: a later change of the environment does not move the service.
    ScopedEnv later("QUILLORA_SERVICE_HOST", std::string("later.example.test"));
    EXPECT_EQ(std::string(plat::ServiceHosts::ConnectionHost()), connection);
}
