#pragma once

namespace tavrel::app {

// Sets a flag of the main window for a scope and restores it on every way
// out, so no command leaves the song's bookkeeping flags set.
class FlagScope {
public:
    FlagScope(bool &flag, bool value) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

}  // namespace tavrel::app
