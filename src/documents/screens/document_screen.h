#pragma once

#include "data/buffer.h"
#include "documents/document_fields.h"
#include "ui/fields/field_set.h"
#include "ui/pending_work.h"
#include "ui/screen_context.h"

#include <QTableView>
#include <QWidget>

#include <array>

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ui {
class BufferModel;
class FocusHooks;
} // namespace ui

namespace documents {

// The document list Grid1: every document of the screen's buffer. A click
// in the first nine columns loads the document; a click further right only
// moves the current row. Cells take typing only while a document is being
// added or edited, as pending changes of the buffer.
class DocumentList : public QTableView {
  Q_OBJECT
public:
  DocumentList(data::TableBuffer& documents, QWidget* parent = nullptr);
  void refresh();
  void setEditable(bool editable);
  // Tints the cells of the first nine columns of the rows with this record
  // number light green; an empty number tints none.
  void setLoaded(const QString& rid);
  [[nodiscard]] QModelIndex cell(int bufferRow, int column) const; // column counted from 1
  [[nodiscard]] QColor colourOf(int bufferRow, int column) const;

signals:
  void picked(int bufferRow);

private:
  ui::BufferModel* m_model;
  QString m_loaded;
};

// The contract-document screen f_loan_sanya: completes, decides and prints
// the contract documents of loan_sanya on five pages. A document is opened
// by a click in the list and saved with the edit save; Add starts a new one
// that the add save stores. Nothing is held open in the database while a
// person types: the boxes and the list's cells live in the screen until a
// save, and Cancel drops them.
class DocumentScreen : public QWidget, public ui::PendingWork {
  Q_OBJECT
public:
  enum class State { Resting, Adding, Editing };

  explicit DocumentScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] State state() const { return m_state; }
  [[nodiscard]] bool addnewflg() const { return m_state == State::Adding; }
  // The boxes of page 1 to 5.
  [[nodiscard]] ui::FieldSet& page(int number) { return m_pages[number - 1]; }
  [[nodiscard]] QTabWidget* pages() const { return m_frame; }
  [[nodiscard]] DocumentList* list() const { return m_list; }
  [[nodiscard]] QTableWidget* memberList() const { return m_members; }
  [[nodiscard]] data::TableBuffer& documents() { return m_documents; }
  // A button by its name; the exit buttons are cmdexit on page 1 and
  // cmdexit2 to cmdexit5 on the others.
  [[nodiscard]] QPushButton* button(const QString& name) const;
  // The boxes of all five pages as a loan_sanya record over the loaded row.
  [[nodiscard]] data::Record typed() const;
  // A document added or loaded holds work to lose once the clerk typed or
  // chose in a box (or typed into the list's rows); a row click alone is none.
  [[nodiscard]] bool hasUnsavedWork() const override;

public slots:
  void addDocument();          // cmdadd
  void loadDocument(int row);  // a click in the first nine columns of Grid1
  void saveNew();              // cmdsaveadd
  void saveEdit();             // cmdsaveedit
  void cancelDocument();       // cmdcancel
  void exitScreen();           // cmdexit on every page
  void printContract();        // cmdprin
  void printRequestContract(); // cmdprin1

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildPages();
  void buildCommands(QWidget* pageOne);
  void connectHandlers();
  void setreadonly(bool readOnly);
  void enterState(State state);
  void emptyBoxes(bool cancelling);
  void showRecordNumber(const QString& rid);
  void showRelated(const data::Record& document);
  void afterSave();
  void chooseDecision(const QString& code);
  void chooseCode(const char* picker, const char* table, const char* codeBox, const char* nameBox);
  void showMembers();
  void takeMember(int row);
  void recomposeAddress();
  void recomputeTotals();
  void findByFirstName();
  void reloadList(const QString& orderBy);
  void guarded(const std::function<void()>& action);
  [[nodiscard]] data::ConflictResolver resolver();
  [[nodiscard]] QWidget* box(int page, const char* name) const;

  ui::ScreenContext& m_context;
  data::TableBuffer m_documents;
  LenderDefaults m_defaults;
  std::array<ui::FieldSet, 5> m_pages;
  QTabWidget* m_frame = nullptr;
  DocumentList* m_list = nullptr;
  QTableWidget* m_members = nullptr;
  ui::FocusHooks* m_hooks = nullptr;
  State m_state = State::Resting;
  QString m_printed;   // the record number the contract print prints
  bool m_leaving = false;
  bool m_typed = false;     // the clerk typed or chose in a box since the state last changed
};

} // namespace documents
