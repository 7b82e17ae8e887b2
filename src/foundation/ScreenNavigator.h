#pragma once
#include <string>

// Opens and closes screens by name for the code below the screens (the level flow, the skin
// offer, the line power-up), which may not include the screen manager itself. The screen manager
// implements it and installs its own lookup at start-up, so Current() answers exactly what the
// screen manager's Instance() answers (found in the active scene, or made under "Main"); null
// before any is installed or without an active scene.
class ScreenNavigator {
public:
    // An unknown name is logged by the implementation and changes nothing.
    virtual void Open(const std::string& name) = 0;
    virtual void Close(const std::string& name) = 0;
    // Registered and its object itself active.
    virtual bool IsOpening(const std::string& name) const = 0;

    static ScreenNavigator* Current() { return s_lookup ? s_lookup() : nullptr; }
    // Installed once, by the screen manager's translation unit.
    static void SetLookup(ScreenNavigator* (*lookup)()) { s_lookup = lookup; }

protected:
    ~ScreenNavigator() = default;

private:
    static inline ScreenNavigator* (*s_lookup)() = nullptr;
};
