// Host-only control of the shell, for the desktop program and tests: where objects are stored,
// the life of classes and objects, and what an object still holds. C++.
//
// Every object method the shell calls here is called by offset resolution through the class
// data records, so a class library's overrides run as they would in the shell.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/object_store.h"
#include "shell/wpobject.h"

namespace shell {

// Makes the database file `path` the store of desktop objects (the desktop passes the file that
// holds the user profile), creating its tables when they are missing and keeping the other
// contents. A file that is not a database is refused and left untouched; the previous store then
// stays in effect. A null path sets no store: objects can then be neither saved nor restored.
bool SetObjectStore(const char *path, std::string *error = nullptr);
// The same on `conn`, a connection to the file `path` that the caller has open already and uses
// on this thread only (db::Connection::Share): the process then keeps one connection fewer.
bool SetObjectStore(const char *path, db::Connection conn, std::string *error = nullptr);

// Moves the stored objects into tables of the store's current form (ObjectStore::RebuildTables),
// within the caller's write transaction on the store's connection.
bool RebuildObjectTables(std::string *error = nullptr);

// Initialises the class `cls` (a class derived from WPObject) with wpclsInitData, once, as the
// shell does right after creating a class; UnInitClass undoes it with wpclsUnInitData. Objects
// are created and restored only for initialised classes, so both do it when needed.
bool InitClass(SOMClass *cls);
bool UnInitClass(SOMClass *cls);

// Creates and stores a new object of `cls`: somNew, wpInitData, the title, wpSetup with
// `setup`, then the first save. Null on failure, with `error` saying why.
WPObject *CreateObject(SOMClass *cls, const char *title, const char *setup, const char *folder,
                       std::string *error = nullptr);
// A live object of `cls` that is never stored, titled `title`: through it the desktop reaches
// what a class shows every object alike, such as its settings pages. Released as any other.
WPObject *CreateTransientObject(SOMClass *cls, const char *title, std::string *error = nullptr);
// The setup keys that objects of `cls` read: TITLE, and for program objects EXENAME, PARAMETERS
// and STARTUPDIR. None for a class that is not one of desktop objects.
std::vector<std::string_view> SetupKeysOf(SOMClass *cls);
// What the user typed into the shell's pages of the settings notebook `notebook` (the General
// page's title, the Program page's program, parameters and working directory): each field the
// user changed, as it reads now; nothing for the others.
struct TypedSettings {
    std::optional<std::string> title, program, parameters, startupDir;
    bool Any() const { return title || program || parameters || startupDir; }
};
TypedSettings QueryTypedSettings(HWND notebook);
// Puts the object in another folder; it is stored there with its next save.
bool SetObjectFolder(WPObject *obj, const std::string &folder);
// wpSaveState into the object's stored state, then the whole state into the store in one
// transaction: on failure the stored object stays as it was.
bool SaveObject(WPObject *obj, std::string *error = nullptr);
// A new stored object with the class, folder and whole stored state of the stored object `id`,
// titled `title`: restored from that state, then saved as a new object, so that the class keeps
// what it keeps of any object it restores. Null, with `error` saying why, when `id` is stored no
// more or the title cannot be had.
WPObject *CopyObject(ObjectId id, const char *title, std::string *error = nullptr);
// Rebuilds a stored object in memory: its class is found by name through the class manager
// (which loads the class library registered for it), then somNew, wpInitData, the stored state
// and wpRestoreState.
WPObject *RestoreObject(ObjectId id, std::string *error = nullptr);
// The same for an object whose row and state the caller has just read (ForEachObjectIn), which
// are not read again.
WPObject *RestoreObject(const ObjectRecord &record, SavedValues values,
                        std::string *error = nullptr);
// Reads the stored object again into the live `obj`, its views left open: its row and its whole
// stored state, then wpRestoreState, so that it acts on what another process stored since it was
// restored. False, with `error` saying so, when the object is no longer stored (it was deleted)
// or its id now holds an object of another class; `obj` is then left as it was.
bool RereadObject(WPObject *obj, std::string *error = nullptr);
// Closes the object's open views and ends its life in memory: wpUnInitData, somFree. What is
// stored stays. False for a pointer that is not a live object of the shell.
bool ReleaseObject(WPObject *obj);

std::vector<ObjectRecord> ListObjects();
// The stored objects of `folder` with their stored state, lowest id first, one at a time: `each`
// may restore each object (and release it) before the next is read, so that a folder of any size
// is listed in the same memory. Every object is read as the store held it at the first. False
// when the store could not be read to the end.
bool ForEachObjectIn(const std::string &folder,
                     const std::function<void(const ObjectRecord &, SavedValues &)> &each);
// The folders that stored objects are in, each once, in the order of their first object; nothing
// when the store cannot be read.
std::optional<std::vector<std::string>> FoldersOfObjects();
// The stored object with this title (the first one, when several share it).
std::optional<ObjectRecord> FindObject(const std::string &title);
// The stored object with this id, as the store holds it now.
std::optional<ObjectRecord> FindObject(ObjectId id);
// Deletes the stored object and its state. A live object of that id can no longer be saved.
bool DeleteObject(ObjectId id);

// Why the last program the shell tried to start could not be started, e.g. "cannot enter the
// startup directory "/x": No such file or directory"; empty when it started. Told once: asking
// again gives "" until another start fails.
std::string TakeProgramStartError();
// Where the standard output and error of the programs the shell starts from now on go: the open
// descriptor `fd`, which the caller keeps open until the programs have started, or with -1 (as at
// first) the desktop's own.
void SetProgramOutput(int fd);
// The process that a program object's running view (its frame) stands for, or 0.
pid_t ProcessOfView(HWND hwndFrame);
// Waits up to `timeout` (without one: until it ends) for a process the shell started to end;
// its wait status (as waitpid gives it), nothing while it runs or for a process the shell did
// not start. Either way the shell reaps it when it ends.
std::optional<int> WaitForProgram(pid_t pid, std::optional<std::chrono::milliseconds> timeout);

// The id under which a live object is stored, 0 for anything else.
ObjectId IdOf(WPObject *obj);
// Blocks the object obtained with wpAllocMem and has not given back with wpFreeMem.
std::size_t MemoryBlocksOf(WPObject *obj);

} // namespace shell
