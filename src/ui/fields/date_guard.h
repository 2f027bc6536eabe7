#pragma once

#include <QObject>
#include <QPointer>

namespace common {
class Prompter;
}

namespace ui {

class DateEdit;

// Refuses, in every window of the program, to leave a date box whose text
// is no date: the box keeps the focus and its text, and the prompter says
// which field it is (its label). Leaving for another window or a popup is
// not a leaving. Watches the whole application while it lives.
class DateBoxGuard : public QObject {
  Q_OBJECT
public:
  explicit DateBoxGuard(common::Prompter& prompter, QObject* parent = nullptr);
  ~DateBoxGuard() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refuse(DateEdit* box);

  common::Prompter& m_prompter;
  QPointer<DateEdit> m_refusing; // the box whose refusal is being shown
};

// Before a number whose year comes from a date box: true when the box
// holds a date; otherwise the prompter names the empty field, the cursor
// goes into it and nothing may be numbered.
[[nodiscard]] bool dateForNumber(QWidget* box, common::Prompter& prompter);

// Before a run that needs the dates of these boxes: true when every one
// holds a date; otherwise the prompter names the first empty box
// ("วันที่ใบเสร็จไม่ได้ป้อน กรุณาป้อนวันที่ใบเสร็จ"), the cursor goes into
// it and nothing may run.
[[nodiscard]] bool datesEntered(const QList<QWidget*>& boxes, common::Prompter& prompter);

// The name a date box is known by: its label's text without the closing
// colon, the box's objectName when it has no label.
[[nodiscard]] QString fieldName(const QWidget* box);

} // namespace ui
