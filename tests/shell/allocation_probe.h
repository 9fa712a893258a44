// Watches the program's heap objects from the test: whether a given object
// was deleted, and a way to make the next nothrow allocation fail.
#pragma once

// Records whether `object` is handed to operator delete from now on.
void WatchDeletion(const void* object);
bool WatchedObjectDeleted();

// The next `new (std::nothrow)` returns null.
void FailNextNothrowAllocation();
