// The class library as the shell reaches it: the built module registered with the class manager,
// loaded through module services, its creation functions and class data records found by name.
// No test links the library's sources.
#pragma once

#include <string>
#include <vector>

#include "wptessik.h"

namespace wpt {

class WPTessikLibrary {
  public:
    // Loads the module, after making the class manager and registering the module for both
    // classes unless `withEnvironment` is false; the classes are not created yet.
    explicit WPTessikLibrary(bool withEnvironment = true);

    HMODULE hmod = 0;
    SOMClass *(*NewClass)(LONG, LONG) = nullptr;
    SOMClass *(*MNewClass)(LONG, LONG) = nullptr;
    WPTessikClassDataStructure *classData = nullptr;
    WPTessikCClassDataStructure *cclassData = nullptr;
    M_WPTessikClassDataStructure *mclassData = nullptr;
    M_WPTessikCClassDataStructure *mcclassData = nullptr;

    // Creates both classes as the shell does, and initialises WPTessik's class data.
    SOMClass *CreateClass();
    // A new object of the class, initialised (wpInitData) but neither restored nor set up.
    WPTessik *NewObject() const;
    void FreeObject(WPTessik *obj) const;

    // A new method of WPTessik, resolved by offset the way the library's own calls are.
    template <typename Fn> Fn Method(WPTessik *obj, somMToken token) const
    {
        return reinterpret_cast<Fn>(
            somResolve(somTestCls(obj, classData->classObject, __FILE__, __LINE__), token));
    }
    template <typename Fn> Fn ClassMethod(somMToken token) const
    {
        SOMClass *cls = classData->classObject;
        return reinterpret_cast<Fn>(
            somResolve(somTestCls(cls, mclassData->classObject, __FILE__, __LINE__), token));
    }

    static std::string ModulePath();
};

// Collects what somPrintf writes and what SOMError is told, for the life of a test.
struct RuntimeOutput {
    RuntimeOutput();
    ~RuntimeOutput();
    static std::string text;
    static std::vector<int> errors;

  private:
    somTD_SOMOutCharRoutine previousOutput_;
    somTD_SOMError previousError_;
};

} // namespace wpt
