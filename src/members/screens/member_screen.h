#pragma once

#include "data/result.h"
#include "members/member_numbers.h"
#include "members/screens/member_list.h"
#include "ui/record/record_screen.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QTabWidget;

namespace members {

// One page of a member screen: its caption and its controls.
struct MemberPage {
  QString caption;
  QList<ui::FieldSpec> fields;
  QStringList hidden; // controls of the page that are never shown
};

// What sets one member screen apart from another.
struct MemberScreenOptions {
  QString name;                 // the screen's objectName
  QString caption;              // its window caption
  ui::CycleOptions cycle;
  NumberRule numbering = NumberRule::FiscalYear;
  bool exitAsks = true;         // Exit asks cycle.exitQuestion; false: closes at once
  bool exitWhileAdding = false; // Exit works while adding too
  bool addAgainAfterSave = false; // an add-save readies the next member
  // The edit-save's message when no stored member number begins with the
  // typed one; empty: the save just stops.
  QString unknownNumberMessage;
  QList<ui::GridColumn> listColumns; // the member list; none: no list
  int clickableColumns = 9;          // the first columns whose click picks a member
  QStringList blankWhenZero;         // number columns of the list shown empty when zero
};

// The frame every member screen is built on: the record cycle of
// ui::RecordScreen over `loan_cus` (saves inside one short transaction with
// the conflict question), pages of declared fields, the member list with its
// order, the search while typing in the national-ID, first-name and
// last-name fields, the four finds, the member numbering, the composed name,
// address and totals, the pickers of the address and code tables, and the
// member prints. A screen adds its own fields, what each state opens, and
// its own buttons.
class MemberScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  MemberScreen(ui::ScreenContext& context, MemberScreenOptions options, QWidget* parent = nullptr);

  [[nodiscard]] MemberList* memberList() const { return m_list; }
  [[nodiscard]] QTabWidget* pages() const { return m_pages; }
  // Whether a member has been loaded into the pages since the screen opened.
  [[nodiscard]] bool memberLoaded() const { return m_loaded; }
  // The machine date the screen numbers and dates by.
  [[nodiscard]] QDate today() const { return m_today ? m_today() : QDate::currentDate(); }
  void setMachineDate(std::function<QDate()> today) { m_today = std::move(today); }

public slots:
  void addMember();      // cmdAddnew
  void saveNewMember();  // cmdNewSave
  void saveEditMember(); // cmdSave
  void cancelMember();   // cmdCancel
  void deleteMember();   // cmdDelete
  void exitMember();     // cmdExit
  // Loads the member of a buffer row, as a click in the list does.
  void pickMember(int row);

protected:
  // Builds the pages (one page: no page frame) with the member list on the
  // first; call once from the screen's constructor.
  void build(const QList<MemberPage>& pages);
  // Adds a button to the command rows of the first page.
  QPushButton* addCommand(const QString& name, const QString& caption, const std::function<void()>& action);

  // Field events: a control takes the cursor, leaves it, or a chooser's
  // row is chosen. The defaults propose the number, put today into the
  // date, compose the name, address, lenders and occupations, and search
  // while typing; screens add their own and call these.
  virtual void entered(const QString& control);
  virtual void left(const QString& control);
  virtual void chosen(const QString& control, int index);
  // Whether a control takes typing in a state (the always read-only ones
  // never do). The default: every control while editing or adding; in the
  // read-only state the three search fields, until a Cancel.
  [[nodiscard]] virtual bool opens(const QString& control, ui::RecordState state) const;
  // After a member was loaded, after Add, after a save that was stored.
  virtual void afterLoad() {}
  virtual void afterAdd() {}
  virtual void afterStored(bool adding) { Q_UNUSED(adding); }
  virtual void afterDelete() {}
  // After the controls were opened and closed for the state shown.
  virtual void accessApplied() {}
  // The screen's own checks after the three every member screen makes.
  virtual std::optional<ui::CheckFailure> extraCheck() { return std::nullopt; }
  // The composed texts the save stores, recomposed from the row's parts.
  virtual void composeForSave(data::Record& member) { Q_UNUSED(member); }

  std::optional<ui::CheckFailure> check() override;
  [[nodiscard]] QString nextProposal() override;
  std::optional<QString> deleteGuard(int row) override;
  void writeRecord(int row) override;
  void showRow(int row) override;
  void afterSave() override { m_saved = true; }
  bool eventFilter(QObject* watched, QEvent* event) override;

  [[nodiscard]] bool has(const QString& control) const {
    return const_cast<MemberScreen*>(this)->fields().control(control) != nullptr;
  }
  [[nodiscard]] QString raw(const QString& control) const;
  [[nodiscard]] QString trimmedText(const QString& control) const;
  [[nodiscard]] common::Decimal amount(const QString& control) const;
  void set(const QString& control, const QVariant& value);
  void focusOn(const QString& control);
  // Once a control is left, the cursor goes on to `control`, unless the
  // clerk left it by a click into another box: the click says where they go.
  void goOnTo(const QString& control);
  // Empty, or beginning with a blank; a national ID box's value is empty
  // when no digit was typed.
  [[nodiscard]] bool missing(const QString& control) const;
  [[nodiscard]] QString farmerDigits() const;
  // The save's check, under the write lock, that no member holds the typed
  // national ID yet; `message` is the screen's refusal.
  [[nodiscard]] data::LockedCheck idNotRegistered(const QString& message);

  void composeName();
  // The address as on the ID card, with or without the postal code.
  void composeAddress(bool withPostal);
  void composeContact();
  // The joined lenders and occupations.
  void composeJoined(const QString& part, const QString& target);
  // The stored totals of the parts the screen shows: debts, arrears,
  // incomes, plot count and area.
  void refreshTotals();

  // Fills a chooser with rows, showing the given fields of each one blank
  // apart after an empty first entry.
  void fillPicker(const QString& control, const QList<data::Record>& rows, const QStringList& shown);
  // The same with the rows `read` gives, read when the clerk first enters
  // the chooser rather than now: for a long code list.
  void fillPickerOnEntering(const QString& control, std::function<QList<data::Record>()> read, const QStringList& shown);
  // The row chosen in a chooser, or nothing.
  [[nodiscard]] std::optional<data::Record> pickedRow(const QString& control) const;
  // Whether the user chose in the chooser since it took the cursor.
  [[nodiscard]] bool touched(const QString& control) const { return m_touched.contains(control); }
  // Sets a chooser to its first row whose field holds value; to the empty
  // entry when none does.
  void choosePickerRow(const QString& control, const QString& field, const QString& value);
  // Every chooser back to its empty entry.
  void resetPickers();

  // Applies opens() to every control for the state the screen is in.
  void applyAccess();
  // Puts the next member number into the number field, the office code and
  // the registration year beside it.
  void proposeNumber();

  // Prints a layout of report_loan with rows through the report printer.
  void printReport(const QString& layout, const data::ResultTable& rows);
  // Opens a layout of report_loan in the designer (administrators only).
  void designReport(const QString& layout, const data::ResultTable& rows);
  // The member record print: the stored rows of the national ID given (all
  // members when blank), in ID order, on layout frm_loan_cus1.
  void printMemberRecord(const QString& farmer);

  // Reads the member table again after a change of many rows and shows the
  // member that was loaded, if any.
  void reloadMembers();
  // Runs the rebuild of every member's name and address, for an
  // administrator who answers Yes, in one transaction.
  void rebuildMembers(bool idCardToo);

  // Runs an action of a button or field event; a DataError or FileError it
  // throws ends the action with its message.

  [[nodiscard]] const MemberScreenOptions& options() const { return m_options; }
  [[nodiscard]] bool searchOpen() const { return m_searchOpen; }
  // True while Cancel shows the member again.
  [[nodiscard]] bool cancelling() const { return m_cancelling; }
  [[nodiscard]] QPushButton* findButton(const QString& control) const { return m_finds.value(control); }

private:
  void find(const QString& control);
  void searchWhileTyping(const QString& control, const QString& key);
  void wireTotals();
  void finishLoad();
  void finishAdd();
  void showFinds(bool shown);

  MemberScreenOptions m_options;
  std::function<QDate()> m_today;
  MemberList* m_list = nullptr;
  QTabWidget* m_pages = nullptr;
  QList<QHBoxLayout*> m_commandRows;
  QHash<QString, QPushButton*> m_finds;
  QHash<QString, QList<data::Record>> m_pickRows;
  QSet<QString> m_touched;
  QSet<QString> m_watched;
  bool m_delivering = false;
  bool m_leftByClick = false; // the control being left was left by a click elsewhere
  bool m_loaded = false;
  bool m_searchOpen = true;
  bool m_saved = false;
  bool m_cancelling = false;
};

} // namespace members
