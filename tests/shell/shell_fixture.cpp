/*
 * Gives each test its own desktop by pointing the object store at a database in a new temporary
 * directory, then starting the object runtime and the test class. Create and Restore remember what
 * they return so that TearDown can release it, and Release forgets its object so that it is not
 * released twice. Objects go before the store is unset, and the directory goes last.
 */
#include "shell_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "spy/spy.h"

namespace wpt {

void ShellTest::SetUp()
{
    std::string dir = testing::TempDir() + "wpt-shell-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    database_ = (dir_ / "desktop.db").string();
    std::string error;
    ASSERT_TRUE(shell::SetObjectStore(database_.c_str(), &error)) << error;
    ASSERT_NE(somEnvironmentNew(), nullptr);
    ASSERT_NE(TestProgramClass(), nullptr);
    TestPageEvents().clear();
}

void ShellTest::TearDown()
{
    // Faults are switched off before the releases below, which an armed fault could otherwise
    // disturb.
    spy::Stop();
    spy::ClearFaults();
    for (WPObject *obj : objects_)
        shell::ReleaseObject(obj);
    shell::SetObjectStore(nullptr);
    std::filesystem::remove_all(dir_);
}

WPObject *ShellTest::Create(const char *title, const char *setup, SOMClass *cls)
{
    std::string error;
    WPObject *obj =
        shell::CreateObject(cls ? cls : TestProgramClass(), title, setup, "Desktop", &error);
    EXPECT_NE(obj, nullptr) << error;
    if (obj)
        objects_.push_back(obj);
    return obj;
}

WPObject *ShellTest::Restore(shell::ObjectId id)
{
    std::string error;
    WPObject *obj = shell::RestoreObject(id, &error);
    EXPECT_NE(obj, nullptr) << error;
    if (obj)
        objects_.push_back(obj);
    return obj;
}

void ShellTest::Release(WPObject *obj)
{
    EXPECT_TRUE(shell::ReleaseObject(obj));
    objects_.erase(std::remove(objects_.begin(), objects_.end(), obj), objects_.end());
}

} // namespace wpt
