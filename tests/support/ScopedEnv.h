// Sets (or clears) one environment variable for as long as the object lives and puts back
// what was there before, so that no test leaves its settings to the tests after it.
#pragma once

#include <optional>
#include <string>

class ScopedEnv {
public:
    // value nullopt: the variable is removed for the object's life.
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};
