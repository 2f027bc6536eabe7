/*
 * Builds the backdrop with its running clock, an empty frameless screen and the About window. The
 * backdrop does more than display: its constructor fills office values in the shared session and
 * then reads its own boxes' texts back from there, so the filling has to come first. After that a
 * one-second timer drives tick, which rewrites the date and the clock. The About window only reads
 * the session, as it stands when the window is built.
 */
#include "app/shell/background_screen.h"
#include "ui/screen_window.h"

#include "app/clock.h"
#include "data/office_settings.h"
#include "common/paths.h"
#include "common/thai_calendar.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

// Makes a box that looks and acts like a label: without a frame, closed to typing and skipped by
// the Tab key. The caller keeps the pointer only if the text changes later, as for the date and
// time.
QLineEdit* shownBox(const QString& name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  box->setFrame(false);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

} // namespace

// The main window reads the frameless flag back from the screen and gives the surrounding frame
// the same look, so it has to be set before the screen is shown.
EmptyScreen::EmptyScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ldd_form"));
  setWindowFlags(Qt::FramelessWindowHint);
  ui::setOpensMaximised(this);
}

BackgroundScreen::BackgroundScreen(ui::ScreenContext& context, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frm_backloan"));
  setWindowFlags(Qt::FramelessWindowHint);
  setWindowIcon(QIcon(QDir(context.root).filePath(QStringLiteral("loan.ico"))));

  // A reference, not a copy: what is written here stays in the session for the screens opened
  // later.
  common::Session& s = context.session;
  s.ramdrv = QStringLiteral("loan/");
  // Without a profile, tcompany, tprovince and ref_year keep what the session already held, and
  // the boxes below show that. The fiscal year does not depend on the profile, as it comes from
  // today's date.
  if (const auto profile = data::readProfile(context.db)) {
    s.tcompany = profile->text(QStringLiteral("mcompany"));
    s.tprovince = profile->text(QStringLiteral("tprovince"));
    s.ref_year = profile->text(QStringLiteral("ref_year"));
  }
  s.mmyear = common::byear(QDate::currentDate());

  auto* layout = new QVBoxLayout(this);
  // This stretch and the one after the last box share the spare height, which keeps the block
  // vertically centred at any window size.
  layout->addStretch();
  auto* title = new QLabel(QStringLiteral("โปรแกรมHalvic"), this);
  title->setObjectName(QStringLiteral("lblTypcod"));
  title->setAlignment(Qt::AlignCenter);
  QFont big = title->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  title->setFont(big);
  layout->addWidget(title);
  QLineEdit* company = shownBox(QStringLiteral("txtTcompany"), this);
  company->setText(s.tcompany);
  layout->addWidget(company);
  QLineEdit* year = shownBox(QStringLiteral("Text1"), this);
  year->setText(budgetYearText(s.ref_year));
  layout->addWidget(year);
  m_date = shownBox(QStringLiteral("txtDate"), this);
  m_time = shownBox(QStringLiteral("txtTime"), this);
  layout->addWidget(m_date);
  layout->addWidget(m_time);
  layout->addStretch();

  // The first timeout comes a full interval after the start and needs a running event loop; until
  // then the date and time boxes stay blank unless tick is called directly. As a child of the
  // screen, the timer ends with it.
  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("Timer1"));
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, [this] { tick(QDateTime::currentDateTime()); });
  m_timer->start();
}

// Both texts come from the same moment, so around midnight the date and the clock cannot disagree.
// timeformat is read anew here, so a change to it shows at the next tick.
void BackgroundScreen::tick(const QDateTime& now) {
  m_time->setText(clockText(now.time(), timeformat));
  m_date->setText(common::datethai(now.date()));
}

AboutWindow::AboutWindow(const common::Session& session, const QString& root, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_about"));
  setWindowTitle(QStringLiteral("About Application"));
  // CustomizeWindowHint drops the default title bar buttons and the title hint brings back the bar
  // alone, so there is no close button to press.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const common::SearchPath search(root);
  // Both pictures are optional. If loan.ico is not found, the window keeps the application's icon;
  // if logo.bmp is not found, no label is made and the title moves to the top.
  if (const auto icon = search.find(QStringLiteral("loan.ico")))
    setWindowIcon(QIcon(*icon));

  auto* layout = new QVBoxLayout(this);
  if (const auto logo = search.find(QStringLiteral("logo.bmp"))) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(QPixmap(*logo));
    layout->addWidget(picture, 0, Qt::AlignLeft);
  }
  auto* title = new QLabel(session._systems, this);
  title->setObjectName(QStringLiteral("lblSystems"));
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  layout->addWidget(title);
  auto* agency = new QLabel(QStringLiteral("ฝ่ายบริการกองทุน Brannick  Quarvel"), this);
  agency->setObjectName(QStringLiteral("lblAgency"));
  layout->addWidget(agency);
  auto* version = new QLabel(QStringLiteral("Version : ") + session._versions, this);
  version->setObjectName(QStringLiteral("lblVersion"));
  layout->addWidget(version);
  auto* date = new QLabel(QStringLiteral("Date : ") + session._dates, this);
  date->setObjectName(QStringLiteral("lblDate"));
  layout->addWidget(date);
  layout->addWidget(new QLabel(QStringLiteral("พัฒนาโปรแกรมโดย ทีมพัฒนาระบบงานสำนักงาน"), this));
  auto* extended = new QLabel(QStringLiteral("ปรับปรุงโดย ทีมพัฒนาระบบงานสำนักงาน ธันวาคม 2569"), this);
  QFont bold = extended->font();
  bold.setBold(true);
  extended->setFont(bold);
  layout->addWidget(extended);
  auto* done = new QPushButton(QStringLiteral("จบ"), this);
  done->setObjectName(QStringLiteral("cmdExit"));
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(done, 0, Qt::AlignRight);
  // Has to follow the last addWidget: the size hint covers what the layout holds at this point,
  // logo included, and the window cannot be resized afterwards.
  setFixedSize(sizeHint());
}

} // namespace app
