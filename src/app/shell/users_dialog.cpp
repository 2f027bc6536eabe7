/*
 * Lets an administrator list the users, add one and give the selected one a new password. The
 * constructor builds the grid and the two forms, then fills the grid through reload(). addUser()
 * and resetPassword() compare the two typed passwords themselves and leave the other rules to
 * UserStore. A LoginError text is shown as it comes, a DataError text behind a lead-in. The first
 * grid column doubles as the key for a password reset.
 */
#include "app/shell/users_dialog.h"

#include "app/shell/dialog_parts.h"

#include "data/database.h"
#include "ui/fields/field_behaviour.h"

#include <QComboBox>
#include "ui/fields/field_width.h"
#include "ui/grid/grid_size.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app {

namespace {

const QString Title = QStringLiteral("ผู้ใช้งาน");

// Any role other than Administrator is shown as staff, which matches how fromRecord() in the user
// store reads unknown role codes.
QString roleText(common::Role role) {
  return role == common::Role::Administrator ? QStringLiteral("ผู้ดูแลระบบ") : QStringLiteral("เจ้าหน้าที่");
}

} // namespace

UsersDialog::UsersDialog(data::Database& db, common::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_users(db), m_prompter(prompter), m_grid(new QTableWidget(0, 3, this)),
      m_userId(new QLineEdit(this)), m_name(new QLineEdit(this)),
      m_password(passwordBox(QStringLiteral("txtPassword"), this)),
      m_password2(passwordBox(QStringLiteral("txtPassword2"), this)), m_role(new QComboBox(this)),
      m_newPassword(passwordBox(QStringLiteral("txtNewPassword"), this)),
      m_newPassword2(passwordBox(QStringLiteral("txtNewPassword2"), this)) {
  setObjectName(QStringLiteral("frm_users"));
  setWindowTitle(Title);

  m_grid->setObjectName(QStringLiteral("grdUsers"));
  m_grid->setHorizontalHeaderLabels({QStringLiteral("ชื่อผู้ใช้"), QStringLiteral("ชื่อที่แสดง"), QStringLiteral("สิทธิ์")});
  // The cells are a view of the stored users: text edited here would not be saved, and
  // resetPassword() takes the identifier from column 0.
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One row at a time, because resetPassword() works on the current row alone.
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  ui::fitGrid(m_grid);

  m_userId->setObjectName(QStringLiteral("txtUserID"));
  // The same limit of 20 as the identifier pattern in UserStore::createUser(), so a longer name
  // cannot be typed in the first place.
  m_userId->setMaxLength(20);
  m_name->setObjectName(QStringLiteral("txtCname"));
  m_name->setMaxLength(100);
  m_role->setObjectName(QStringLiteral("cboRole"));
  // The role travels as the item's data and addUser() casts it back, so the shown text can change
  // freely. Staff is added first and is therefore the choice a new window starts with.
  m_role->addItem(roleText(common::Role::Staff), int(common::Role::Staff));
  m_role->addItem(roleText(common::Role::Administrator), int(common::Role::Administrator));

  auto* add = new QPushButton(QStringLiteral("เพิ่มผู้ใช้"), this);
  add->setObjectName(QStringLiteral("cmdAdd"));
  connect(add, &QPushButton::clicked, this, &UsersDialog::addUser);
  auto* addBox = new QGroupBox(QStringLiteral("เพิ่มผู้ใช้ใหม่"), this);
  auto* addForm = new QFormLayout(addBox);
  addForm->addRow(QStringLiteral("ชื่อผู้ใช้"), m_userId);
  addForm->addRow(QStringLiteral("ชื่อที่แสดง"), m_name);
  addForm->addRow(QStringLiteral("รหัสผ่าน"), m_password);
  addForm->addRow(QStringLiteral("ยืนยันรหัสผ่าน"), m_password2);
  addForm->addRow(QStringLiteral("สิทธิ์"), m_role);
  addForm->addRow(add);

  auto* reset = new QPushButton(QStringLiteral("ตั้งรหัสผ่านใหม่"), this);
  reset->setObjectName(QStringLiteral("cmdResetPassword"));
  connect(reset, &QPushButton::clicked, this, &UsersDialog::resetPassword);
  auto* resetBox = new QGroupBox(QStringLiteral("ตั้งรหัสผ่านใหม่ให้ผู้ใช้ที่เลือก"), this);
  auto* resetForm = new QFormLayout(resetBox);
  resetForm->addRow(QStringLiteral("รหัสผ่านใหม่"), m_newPassword);
  resetForm->addRow(QStringLiteral("ยืนยันรหัสผ่านใหม่"), m_newPassword2);
  resetForm->addRow(reset);

  auto* exit = new QPushButton(QStringLiteral("ปิด"), this);
  exit->setObjectName(QStringLiteral("cmdExit"));
  connect(exit, &QPushButton::clicked, this, &UsersDialog::accept);

  // The boxes are as wide as the longest name: the grid goes above them.
  for (QLineEdit* box : {m_userId, m_name})
    ui::fitBox(box);
  // Just the two plain text boxes are treated here; the password boxes are made by passwordBox().
  for (QLineEdit* box : {m_userId, m_name})
    ui::installFieldBehaviour(box);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addWidget(addBox);
  layout->addWidget(resetBox);
  layout->addLayout(bottom);

  // Last, since it needs the finished grid. A DataError from it leaves the constructor, so no
  // window exists without its list.
  reload();
}

// The users are read before the grid is touched, so a failed read leaves the old rows standing.
// setItem() hands each new item to the grid, which deletes the one it replaces; shrinking the row
// count drops the surplus rows.
void UsersDialog::reload() {
  const QList<User> users = m_users.users();
  m_grid->setRowCount(int(users.size()));
  for (int i = 0; i < users.size(); ++i) {
    m_grid->setItem(i, 0, new QTableWidgetItem(users[i].userId));
    m_grid->setItem(i, 1, new QTableWidgetItem(users[i].displayName));
    m_grid->setItem(i, 2, new QTableWidgetItem(roleText(users[i].role)));
  }
}

void UsersDialog::addUser() {
  // The store receives a single password and cannot notice a typing slip, so the comparison has to
  // happen before the call. Just the confirmation is cleared; the other boxes keep their text.
  if (m_password->text() != m_password2->text()) {
    m_prompter.stop(QStringLiteral("รหัสผ่านทั้งสองช่องไม่ตรงกัน"), Title);
    m_password2->clear();
    ui::putCursorBack(m_password2);
    return;
  }
  try {
    // createUser() checks the identifier, the name and the password length and throws before
    // anything is written. The boxes are cleared further down, so after a refusal the typed values
    // are still there to correct.
    const User user = m_users.createUser(m_userId->text(), m_name->text(), m_password->text(),
                                         common::Role(m_role->currentData().toInt()));
    reload();
    for (QLineEdit* edit : {m_userId, m_name, m_password, m_password2})
      edit->clear();
    // Looks for the identifier createUser() returned, which is trimmed: typed as " somchai ", it
    // stands in the grid as "somchai". The box itself is already empty at this point.
    const auto found = m_grid->findItems(user.userId, Qt::MatchExactly);
    if (!found.isEmpty())
      m_grid->selectRow(found.first()->row());
    ui::putCursorBack(m_userId);
  } catch (const LoginError& e) {
    m_prompter.stop(e.message(), Title);
  } catch (const data::DataError& e) {
    m_prompter.stop(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ") + e.message(), Title);
  }
}

void UsersDialog::resetPassword() {
  const int row = m_grid->currentRow();
  // currentRow() is -1 while no cell is current, for example in an empty grid; the item check
  // covers a row without a first cell.
  if (row < 0 || !m_grid->item(row, 0)) {
    m_prompter.stop(QStringLiteral("กรุณาเลือกผู้ใช้ที่จะตั้งรหัสผ่านใหม่"), Title);
    m_grid->setFocus();
    return;
  }
  if (m_newPassword->text() != m_newPassword2->text()) {
    m_prompter.stop(QStringLiteral("รหัสผ่านทั้งสองช่องไม่ตรงกัน"), Title);
    m_newPassword2->clear();
    ui::putCursorBack(m_newPassword2);
    return;
  }
  // A copy of the text, used both for the store and for the closing message.
  const QString userId = m_grid->item(row, 0)->text();
  try {
    m_users.setPassword(userId, m_newPassword->text());
  } catch (const LoginError& e) {
    m_prompter.stop(e.message(), Title);
    // A refusal by the store, such as a password that is too short, concerns the first box, so the
    // cursor returns there with the text kept.
    ui::putCursorBack(m_newPassword);
    return;
  } catch (const data::DataError& e) {
    m_prompter.stop(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ") + e.message(), Title);
    return;
  }
  // Reached after a successful save alone, as both handlers return. Clearing keeps the password
  // from being given to the next selected user by accident.
  m_newPassword->clear();
  m_newPassword2->clear();
  m_prompter.inform(QStringLiteral("ตั้งรหัสผ่านใหม่ให้ %1 เรียบร้อยแล้ว").arg(userId), Title);
}

} // namespace app
