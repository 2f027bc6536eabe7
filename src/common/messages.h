#pragma once

#include <QString>

// The texts and titles of the messages every entry screen shares.
namespace common::messages {

inline const QString CheckTitle = QStringLiteral("การตรวจสอบ");
inline const QString SaveFailed = QStringLiteral("บันทึกข้อมูลไม่สำเร็จ");
inline const QString NumberTakenTitle = QStringLiteral("รายการตรวจสอบ");
inline const QString NumberTyped = QStringLiteral("เลขที่บันทึกนี้มีแล้ว ต้องการจะเปลี่ยนแปลง หรือไม่");
inline const QString NumberTypedTitle = QStringLiteral("ตรวจสอบ");
inline const QString ChangedByOther = QStringLiteral("คุณต้องการเปลี่ยนข้อมูลหรือไม่");
inline const QString ChangedByOtherTitle = QStringLiteral("การบันทึกข้อมูล");
inline const QString CancelEntry = QStringLiteral("คุณต้องการจะยกเลิกรายการนี้หรือไม่");
inline const QString WarningTitle = QStringLiteral("คำเตือน");
inline const QString ConfirmDelete = QStringLiteral("ยืนยันการลบข้อมูล");
inline const QString ConfirmDeleteTitle = QStringLiteral("ยืนยันการลบ");
inline const QString ExitWork = QStringLiteral("คุณต้องการออกจากการทำงานหรือ ?");
inline const QString ExitEdit = QStringLiteral("คุณต้องการออกจากการแก้ไขหรือ ?");
inline const QString CloseRefused = QStringLiteral("กรุณาบันทึกหรือยกเลิกรายการนี้ก่อนปิดหน้าจอ");
// A date box left holding a text that is no date; %1 is the field's name.
inline const QString NotADate = QStringLiteral("%1: วันที่ไม่ถูกต้อง กรุณาป้อนวัน/เดือน/ปี พ.ศ.");
// A number whose year comes from a date, asked for while that date is empty.
inline const QString DateForNumber = QStringLiteral("กรุณาป้อน%1 ก่อนออกเลขที่");
// A run that needs a date started while that date's box is empty; %1 is the field's name.
inline const QString DateNotEntered = QStringLiteral("%1ไม่ได้ป้อน กรุณาป้อน%1");
inline const QString MissingCode = QStringLiteral("รหัสไม่ได้ป้อน กรุณาป้อนรหัส");

} // namespace common::messages
