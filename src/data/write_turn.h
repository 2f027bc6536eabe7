#pragma once

#include <QString>

#include <memory>

namespace data {

// The file beside an embedded office database (`loan.db-turn` beside
// `loan.db`) that holds the queue of saves waiting to write it: every
// program writing the file maps it and takes its tickets there. It is made
// at the first save and never removed; the first program to map it while
// no other has it mapped writes it afresh.
[[nodiscard]] QString writeTurnFile(const QString& databaseFile);

struct TurnQueue;

// This program's hold on the queue of `databaseFile` (an existing file),
// shared by every connection to it however its path is spelled; a
// connection keeps it so that its saves do not map the file anew. Throws
// DataError::Failed when the queue file holds something else (another
// version of the program) while other programs use it. Where the folder
// gives no queue file (it cannot be written or mapped), the queue is this
// program's alone.
[[nodiscard]] std::shared_ptr<TurnQueue> turnQueueOf(const QString& databaseFile);

// One connection's turn at the write lock of an embedded office database,
// held from before its outermost write transaction begins until after it
// ends. The turns of every connection to one file, in this program and in
// the others on the computer (however the path is spelled), are given in
// the order they were asked for: each takes a ticket in writeTurnFile()'s
// queue and waits until it is at the head. A program that ends or is
// killed while it holds a turn or waits for one is dropped from the queue
// by the next program to look, within a fraction of a second. Not
// copyable; the turn ends when the object goes.
class WriteTurn {
public:
  // Waits for the turn in `queue`, up to `limitMs` for the turns asked for
  // before it. Throws DataError::Locked, with the data layer's message,
  // when they do not end within it; nothing is waited for then any more.
  WriteTurn(std::shared_ptr<TurnQueue> queue, int limitMs);
  // The same in turnQueueOf(databaseFile), throwing as it does.
  WriteTurn(const QString& databaseFile, int limitMs);
  ~WriteTurn();
  WriteTurn(const WriteTurn&) = delete;
  WriteTurn& operator=(const WriteTurn&) = delete;

private:
  std::shared_ptr<TurnQueue> m_queue;
  quint64 m_ticket = 0;
};

} // namespace data
