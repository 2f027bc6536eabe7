#pragma once

#include <QString>

#include <memory>

namespace data {

// The file beside an embedded office database (`loan.db-turn` beside
// `loan.db`) that holds the queue of saves waiting to write it. Every
// program writing the database reads and changes the queue there under a
// lock of the system on the file, and checks what it holds each time: a
// file that holds no queue (cut, damaged, left by another version) is
// written afresh, and one removed or replaced is followed to the file its
// name gives now. It is made at the first save with the mode of `loan.db`
// and never removed.
[[nodiscard]] QString writeTurnFile(const QString& databaseFile);

struct TurnQueue;
struct TurnEntry;

// This program's hold on the queue of `databaseFile` (an existing file),
// shared by every connection to it however its path is spelled; a
// connection keeps it so that its saves do not open the file anew. Where
// the folder gives no queue file (it cannot be made or opened), the queue
// is this program's alone, in its memory. Throws DataError::Failed only
// when not even that can be had.
[[nodiscard]] std::shared_ptr<TurnQueue> turnQueueOf(const QString& databaseFile);

// One connection's turn at the write lock of an embedded office database,
// held from before its outermost write transaction begins until after it
// ends. The turns of every connection to one file, in this program and in
// the others on the computer (however the path is spelled, whatever their
// process numbers), are given in the order they were asked for: each takes
// a ticket in writeTurnFile()'s queue and waits until it is at the head.
// Each waiting or holding save holds a lock of the system on its own place
// in the queue; the system drops it when its program ends, however it
// ends, and the next program to look clears every place left so in one
// pass. Not copyable; the turn ends when the object goes.
class WriteTurn {
public:
  // Waits for the turn in `queue`, up to `limitMs` for the turns asked for
  // before it. Throws DataError::Locked when they do not end within it,
  // with the data layer's message; or, when the queue's own lock could not
  // be had within it (and at least a tenth of a second), with a message
  // that another program saving this data does not answer (one stopped
  // while it held the lock). Nothing is waited for then any more. Throws
  // DataError::Failed when the queue file cannot be written.
  WriteTurn(std::shared_ptr<TurnQueue> queue, int limitMs);
  // The same in turnQueueOf(databaseFile), throwing as it does.
  WriteTurn(const QString& databaseFile, int limitMs);
  ~WriteTurn();
  WriteTurn(const WriteTurn&) = delete;
  WriteTurn& operator=(const WriteTurn&) = delete;

private:
  std::shared_ptr<TurnQueue> m_queue;
  std::unique_ptr<TurnEntry> m_entry;
};

// Test-only: the moments of taking a turn at which turnStepHook is called.
enum class TurnStep {
  QueueLocked, // the queue's own lock was just taken to read the queue
  SlotLocked,  // a joining save holds the lock of its place; nothing of it is written
  Joined,      // its ticket is written; the queue's own lock is still held
};

// Test-only: called on the running thread at each TurnStep when set; never
// set in the program. A test stops or ends a program at that moment.
extern void (*turnStepHook)(TurnStep step);

} // namespace data
