#pragma once

// Base of the plain in-memory services. T needs a public parameterless constructor. The instance
// is constructed on first use and lives until the process ends; nothing clears it. Main thread only.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};
