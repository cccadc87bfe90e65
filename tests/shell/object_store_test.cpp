// Stored objects: what one process saves another restores, a save that fails halfway or that the
// object refuses changes nothing, a file that is not a database is refused as it is, and the
// store lists, finds and deletes objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "child_process.h"
#include "commit_counter.h"
#include "db/connection.h"
#include "shell/object_store.h"
#include "shell_fixture.h"
#include "spy/spy.h"

namespace {

using testing::HasSubstr;
using wpt::SetTestFlags;
using wpt::TestFlags;

// Adds to the shell fixture a second process that reads the same database. What the helper prints
// can come only from the stored form, so the tests compare it with live objects that have since
// been changed.
class StoredObjects : public wpt::ShellTest
{
  protected:
    // Runs object_helper on this desktop in a process of its own.
    wpt::ProcessResult RunHelper(shell::ObjectId id, std::optional<ULONG> flags = std::nullopt)
    {
        // The id goes over as decimal text. The helper gets a fourth argument only when flags are
        // given, so a call without them just reports what is stored.
        std::vector<std::string> argv = {WPT_OBJECT_HELPER, database_, std::to_string(id)};
        if (flags)
            argv.push_back(std::to_string(*flags));
        return wpt::RunProcess(argv);
    }
};

TEST_F(StoredObjects, WhatOneProcessSavesAnotherRestores)
{
    WPObject *obj =
        Create("Editor", "EXENAME=/usr/bin/vi;PARAMETERS=-R \"my file\";STARTUPDIR=/tmp");
    ASSERT_NE(obj, nullptr);
    // 0x105 is 256 + 5, the 261 that the helper prints below.
    SetTestFlags(obj, 0x105);
    ASSERT_TRUE(shell::SaveObject(obj));
    SetTestFlags(obj, 0x3); // not saved: the other process must not see it
    shell::ObjectId id = shell::IdOf(obj);
    ASSERT_NE(id, 0);

    // The helper's output still shows 261 although it is passed 0x2: it reports the state it
    // restored, and the new flags show up only in what it saves, which the restore further down
    // reads back.
    wpt::ProcessResult run = RunHelper(id, 0x2);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "WPTestProgram|Editor|Desktop|261|/usr/bin/vi|-R \"my file\"|/tmp\n");

    // The live object still holds 0x3, so it is released before its id is restored. The 0x2 found
    // afterwards is then neither this object's memory nor the 0x105 it saved, but what the helper
    // wrote.
    Release(obj);
    WPObject *again = Restore(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TestFlags(again), 0x2u) << "saved by the other process";
    EXPECT_STREQ(WPObject_wpQueryTitle(again), "Editor");
}

TEST_F(StoredObjects, ASaveThatFailsHalfwayLeavesTheStoredObjectAsItWas)
{
    WPObject *obj = Create("Editor", "EXENAME=/usr/bin/vi");
    ASSERT_NE(obj, nullptr);
    SetTestFlags(obj, 0x1);
    ASSERT_TRUE(shell::SaveObject(obj));

    // Flags, title and program all differ from the stored form now, so a half-kept save would show
    // in whichever field got through: 1, Editor and vi must all survive together.
    SetTestFlags(obj, 0x2);
    ASSERT_TRUE(WPObject_wpSetup(obj, const_cast<PSZ>("TITLE=Renamed;EXENAME=/usr/bin/ed")));
    // The old state rows are deleted and one new row is written before the save fails.
    spy::FailNext("WriteObjectState", 1, 1);
    std::string error;
    EXPECT_FALSE(shell::SaveObject(obj, &error));
    EXPECT_THAT(error, HasSubstr("state"));

    wpt::ProcessResult run = RunHelper(shell::IdOf(obj));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "WPTestProgram|Editor|Desktop|1|/usr/bin/vi||\n");

    // The object is saved again without another change. This works only if the failed save did not
    // leave the object counted as stored; otherwise the save would find nothing to write and the
    // helper would still print the old line.
    ASSERT_TRUE(shell::SaveObject(obj, &error)) << error;
    run = RunHelper(shell::IdOf(obj));
    EXPECT_EQ(run.out, "WPTestProgram|Renamed|Desktop|2|/usr/bin/ed||\n");
}

TEST_F(StoredObjects, AnObjectThatFailsToSaveOrRestoreItsStateIsNeitherWrittenNorMade)
{
    WPObject *obj = Create("Editor", "EXENAME=/usr/bin/vi");
    ASSERT_NE(obj, nullptr);
    SetTestFlags(obj, 0x1);
    ASSERT_TRUE(shell::SaveObject(obj));
    shell::ObjectId id = shell::IdOf(obj);

    SetTestFlags(obj, 0x2);
    spy::FailNext("wpSaveState", 1);
    std::string error;
    EXPECT_FALSE(shell::SaveObject(obj, &error));
    EXPECT_THAT(error, HasSubstr("did not save its state"));
    // The helper still prints flags 1, not the 2 set before the refused save.
    EXPECT_EQ(RunHelper(id).out, "WPTestProgram|Editor|Desktop|1|/usr/bin/vi||\n");

    // The stored row is good, as the helper has just restored it, so the null result comes from
    // the object's own refusal. The caller gets no half-restored object.
    spy::FailNext("wpRestoreState", 1);
    EXPECT_EQ(shell::RestoreObject(id, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("refused its stored state"));
}

TEST_F(StoredObjects, AFileThatIsNoDatabaseIsRefusedAndLeftAsItIs)
{
    WPObject *obj = Create("Kept");
    ASSERT_NE(obj, nullptr);
    std::string notes = (dir_ / "notes.txt").string();
    std::string text;
    // 200 lines of 34 bytes make 6800 bytes, so the refusal cannot rest on the file being empty or
    // tiny.
    for (int i = 0; i < 200; ++i)
        text += "these lines are no database pages\n";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the store looks at it.
    std::ofstream(notes) << text;

    std::string error;
    EXPECT_FALSE(shell::SetObjectStore(notes.c_str(), &error));
    EXPECT_THAT(error, HasSubstr(notes));
    std::ifstream in(notes);
    // The whole file is compared, so even a header written over its start would be noticed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);

    EXPECT_TRUE(shell::SaveObject(obj)) << "the store set before stays in effect";
    EXPECT_EQ(shell::ListObjects().size(), 1u);
}

TEST_F(StoredObjects, AreListedFoundByTitleAndDeleted)
{
    // A title is data, whatever it looks like to SQL.
    const char *tricky = "Beta'); DROP TABLE objects; --";
    // Neither object is passed to SaveObject, yet both are listed below: Create already leaves
    // them in the store.
    WPObject *alpha = Create("Alpha");
    // The class is given here to differ from the fixture's default, WPTestProgram, so the listing
    // has two class names to tell apart.
    WPObject *beta = Create(tricky, "", WPProgramClassData.classObject);
    ASSERT_TRUE(alpha && beta);
    shell::ObjectId idAlpha = shell::IdOf(alpha), idBeta = shell::IdOf(beta);

    auto records = shell::ListObjects();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, idAlpha);
    EXPECT_EQ(records[0].className, "WPTestProgram");
    EXPECT_EQ(records[0].title, "Alpha");
    EXPECT_EQ(records[0].folder, "Desktop");
    EXPECT_EQ(records[1].id, idBeta);
    EXPECT_EQ(records[1].className, "WPProgram");
    // The quote and everything after it come back as part of the title. Pasted into a statement,
    // they would have ended the string early.
    EXPECT_EQ(records[1].title, tricky);

    ASSERT_TRUE(shell::FindObject(tricky));
    EXPECT_EQ(shell::FindObject(tricky)->id, idBeta);
    EXPECT_FALSE(shell::FindObject("Gamma"));

    EXPECT_TRUE(shell::DeleteObject(idAlpha));
    // The second delete finds no row and says so, which lets a caller tell a deletion from a wrong
    // id.
    EXPECT_FALSE(shell::DeleteObject(idAlpha));
    ASSERT_EQ(shell::ListObjects().size(), 1u);
    std::string error;
    EXPECT_EQ(shell::RestoreObject(idAlpha, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("no object"));
    // The object is still alive in memory after its row is deleted. Saving must fail rather than
    // insert it anew, or a deleted object would come back.
    EXPECT_FALSE(shell::SaveObject(alpha, &error)) << "its stored form is gone";
    EXPECT_THAT(error, HasSubstr("no longer stored"));
}

// A save that would store what is stored already commits nothing: the disk is not synced for it.
TEST_F(StoredObjects, ASaveCommitsOnlyWhenItChangesWhatIsStored)
{
    WPObject *obj = Create("Editor", "EXENAME=/usr/bin/vi");
    ASSERT_NE(obj, nullptr);
    // The counter is made after Create, so the commit that stored the new object is not counted in
    // the first step.
    wpt::CommitCounter commits(database_);
    struct Step {
        const char *what;
        std::function<void()> change;
        bool commits;
    };
    // The steps build on each other and their order matters: the third sets 0x2 again, which is no
    // change only because the second has already saved it.
    const Step steps[] = {
        {"nothing changed", [] {}, false},
        {"the flags", [&] { SetTestFlags(obj, 0x2); }, true},
        {"the flags set as they are", [&] { SetTestFlags(obj, 0x2); }, false},
        {"the title", [&] { ASSERT_TRUE(WPObject_wpSetup(obj, const_cast<PSZ>("TITLE=Renamed"))); },
         true},
    };
    for (const Step &step : steps) {
        step.change();
        std::string error;
        EXPECT_TRUE(shell::SaveObject(obj, &error)) << step.what << ": " << error;
        // CommittedSince covers the time since it was last asked: the second step gives true and
        // the third false on the same counter. It must therefore be called once per step.
        EXPECT_EQ(commits.CommittedSince(), step.commits) << step.what;
    }
    wpt::ProcessResult run = RunHelper(shell::IdOf(obj));
    EXPECT_EQ(run.out, "WPTestProgram|Renamed|Desktop|2|/usr/bin/vi||\n");
}

TEST_F(StoredObjects, AnObjectStoredWithIdZeroIsSavedInPlace)
{
    WPObject *obj = Create("Editor", "EXENAME=/usr/bin/vi");
    ASSERT_NE(obj, nullptr);
    Release(obj);
    auto conn = db::Connection::Open(database_, nullptr);
    // Both tables carry the id, so both are changed; otherwise the state rows would no longer
    // belong to their object. The object was released first, so no live one still uses the old id.
    ASSERT_TRUE(conn && conn->Execute("UPDATE object_state SET object = 0;"
                                      "UPDATE objects SET id = 0"));

    WPObject *again = Restore(0);
    ASSERT_NE(again, nullptr);
    // A save without a change writes nothing and would prove nothing here, so the flags are
    // changed first.
    SetTestFlags(again, 0x2);
    std::string error;
    ASSERT_TRUE(shell::SaveObject(again, &error)) << error;
    auto stored = shell::ListObjects();
    // Code that takes id 0 to mean "not stored yet" would add a new row here and leave two.
    ASSERT_EQ(stored.size(), 1u) << "saved as a second object";
    EXPECT_EQ(stored[0].id, 0);
}

TEST_F(StoredObjects, AnObjectOfAClassNobodyHasIsNotRestored)
{
    std::string error;
    auto store = shell::ObjectStore::Open(database_, &error);
    ASSERT_TRUE(store) << error;
    // The row goes in through the store itself, since the shell cannot create an object of a class
    // it lacks. The 0 is a placeholder: Add answers with the id it assigned.
    auto id = store->Add({0, "NoSuchClass", "Orphan", "Desktop"}, {}, &error);
    ASSERT_TRUE(id) << error;

    EXPECT_EQ(shell::RestoreObject(*id, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("class NoSuchClass is not available"));
}

// Folders come in the order of their first object, each once, whatever their names' order.
TEST_F(StoredObjects, TheFoldersOfObjectsComeInTheOrderOfTheirFirstObject)
{
    std::string error;
    auto store = shell::ObjectStore::Open(database_, &error);
    ASSERT_TRUE(store) << error;
    for (const char *folder : {"Games", "Desktop", "Games", "Archive", "Desktop", "Zoo"})
        ASSERT_TRUE(store->Add({0, "WPProgram", folder, folder}, {}, &error)) << error;
    // Each title equals its folder, so the one object in Zoo can be found by that name. With it
    // gone, the folder must vanish too.
    ASSERT_TRUE(store->Delete(store->FindByTitle("Zoo")->id));
    // By first object the order is Games, Desktop, Archive; sorted by name it would be Archive,
    // Desktop, Games.
    const std::vector<std::string> expected = {"Games", "Desktop", "Archive"};
    EXPECT_EQ(shell::FoldersOfObjects(), expected);
}

} // namespace
