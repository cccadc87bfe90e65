/*
 * Reaches the class library through its loaded module, so a test can create its classes and handle
 * objects by hand. The WPTessikLibrary constructor fills the handle and the pointers; CreateClass
 * must then run before NewObject, which takes the class from the library's own data record.
 * RuntimeOutput is separate: while one lives, the SOM runtime's character and error hooks append
 * to its static buffers.
 */
#include "wptessik_library.h"

#include <gtest/gtest.h>

#include "modules/dos.h"
#include "shell/wpobject.h"
#include "win/win.h"

namespace wpt {

std::string RuntimeOutput::text;
std::vector<int> RuntimeOutput::errors;

namespace {

// A name that is not found fails the test but does not stop it: the caller gets a null pointer.
// Functions and data records both come through here.
template <typename T> T Export(HMODULE hmod, const char *name)
{
    PFN pfn = nullptr;
    EXPECT_EQ(DosQueryProcAddr(hmod, 0, name, &pfn), NO_ERROR) << name;
    return reinterpret_cast<T>(pfn);
}

int CollectChar(char c)
{
    RuntimeOutput::text += c;
    return 1;
}

void CollectError(int code, PCSZ, int)
{
    RuntimeOutput::errors.push_back(code);
}

} // namespace

// The old hooks are saved before they are replaced, so lifetimes that overlap must end in reverse
// order.
RuntimeOutput::RuntimeOutput() : previousOutput_(SOMOutCharRoutine), previousError_(SOMError)
{
    text.clear();
    errors.clear();
    SOMOutCharRoutine = CollectChar;
    SOMError = CollectError;
}

RuntimeOutput::~RuntimeOutput()
{
    SOMOutCharRoutine = previousOutput_;
    SOMError = previousError_;
}

std::string WPTessikLibrary::ModulePath()
{
    return WPTESSIK_MODULE_PATH;
}

WPTessikLibrary::WPTessikLibrary(bool withEnvironment)
{
    // The shell's thread has an anchor block, through which the library loads its strings.
    WinInitialize(0);
    // The environment comes first, because registration goes through the class manager object.
    if (withEnvironment) {
        somEnvironmentNew();
        for (const char *name : {"WPTessik", "M_WPTessik"})
            SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, somIdFromString(name),
                                             ModulePath().c_str());
    }
    char failName[260];
    EXPECT_EQ(DosLoadModule(failName, sizeof failName, ModulePath().c_str(), &hmod), NO_ERROR);
    NewClass = Export<SOMClass *(*)(LONG, LONG)>(hmod, "WPTessikNewClass");
    MNewClass = Export<SOMClass *(*)(LONG, LONG)>(hmod, "M_WPTessikNewClass");
    classData = Export<WPTessikClassDataStructure *>(hmod, "WPTessikClassData");
    cclassData = Export<WPTessikCClassDataStructure *>(hmod, "WPTessikCClassData");
    mclassData = Export<M_WPTessikClassDataStructure *>(hmod, "M_WPTessikClassData");
    mcclassData = Export<M_WPTessikCClassDataStructure *>(hmod, "M_WPTessikCClassData");
}

SOMClass *WPTessikLibrary::CreateClass()
{
    SOMClass *cls = NewClass(1, 8);
    if (cls)
        M_WPObject_wpclsInitData(cls);
    return cls;
}

WPTessik *WPTessikLibrary::NewObject() const
{
    SOMClass *cls = classData->classObject;
    WPTessik *obj = SOMClass_somNew(cls);
    WPObject_wpInitData(obj);
    return obj;
}

void WPTessikLibrary::FreeObject(WPTessik *obj) const
{
    // Undoes NewObject in reverse: the instance data goes while the object still exists.
    WPObject_wpUnInitData(obj);
    SOMObject_somFree(obj);
}

} // namespace wpt
