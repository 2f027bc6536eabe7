/*
 * Fills the code, period and address tables of an office database from built-in lists and one
 * address file. The address file is parsed and checked in full first; then the tables are filled
 * inside one transaction, and the number of inserted rows is returned. A Filler per table decides
 * which rows are new by comparing key values with those already stored. Provinces go in before
 * districts and districts before sub-districts, because the later tables copy names from the
 * earlier ones.
 */
#include "codes/installation_data.h"

#include "codes/fiscal_periods.h"
#include "common/thai_calendar.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>

namespace codes {

namespace {

// Names are UTF-8 bytes and must be converted with fromUtf8; fromLatin1 would garble the Thai
// text.
struct CodeName {
  const char* code;
  const char* name;
};

// Category codes that the card runs, inspection screens and reports test
// by value. Offices give the categories their own names; where the system
// fixes no meaning the name only repeats the code.
const CodeName Categories[] = {
    {"01", "โครงการรอง 01"},
    {"02", "โครงการของสถาบันเกษตรกร"},
    {"03", "โครงการรอง 03"},
    {"04", "โครงการรอง 04"},
    {"05", "โครงการรอง 05"},
    {"06", "โครงการรอง 06"},
    {"07", "โครงการรอง 07"},
    {"08", "หนี้ตามคำพิพากษาของศาล"},
    {"12", "โครงการรอง 12"},
    {"13", "โครงการรอง 13"},
    {"14", "โครงการรอง 14"},
    {"15", "โครงการรอง 15"},
    {"16", "ภัยธรรมชาติ 2563"},
    {"17", "ไวรัสโคโรน่า 2019"},
};
const CodeName BorrowingTypes[] = {{"01", "รายบุคคล"}, {"02", "รายโครงการ"}};
const CodeName BorrowerTypes[] = {{"1", "เกษตรกร"}, {"2", "สถาบันเกษตรกร"}};
const CodeName LoanPurposes[] = {{"1", "เพื่อประกอบเกษตรกรรม"}, {"2", "เพื่อเป็นค่าชดเชยที่ดิน"}};
const CodeName Collateral[] = {{"1", "บุคคลค้ำประกัน"}};
// Tables the pickers of a new office read from its first day. The system
// fixes none of these meanings: they are the usual ones, for the office to
// rename or add to on its code-table screens.
struct LoanKind {
  // Loan kinds need their own type and loop because pjloans takes a note besides the code and name
  // that CodeName carries.
  const char* code;
  const char* name;
  const char* note;
};
const LoanKind LoanKinds[] = {
    {"01", "ระยะสั้น", "ไม่เกิน 1 ปี"},
    {"02", "ระยะปานกลาง", "เกิน 1 ปี ไม่เกิน 5 ปี"},
    {"03", "ระยะยาว", "เกิน 5 ปี"},
};
const CodeName TitleDocuments[] = {{"01", "โฉนดที่ดิน"}, {"02", "น.ส.3 ก."}, {"03", "น.ส.3"},
                                   {"04", "ส.ค.1"},      {"05", "ส.ป.ก.4-01"}, {"06", "อื่น ๆ"}};
const CodeName LandKinds[] = {{"01", "ที่นา"}, {"02", "ที่ไร่"}, {"03", "ที่สวน"}, {"04", "ที่อยู่อาศัย"}, {"05", "อื่น ๆ"}};
const CodeName Holdings[] = {{"01", "เป็นเจ้าของ"}, {"02", "เช่า"}, {"03", "อื่น ๆ"}};

// The condition types with their class and the action code the card runs
// carry out; a digit code and its letter code act alike.
struct ConditionCode {
  const char* code;
  const char* name;
  int tps;
  int action;
};
// The action is not the position in the list: "A" carries 11, not 10. Codes "1" to "8" pair with
// "M" to "T" and "A" with "U", the same action in class 1 and class 5; "9" has no partner in class
// 5.
const ConditionCode ConditionCodes[] = {
    {"1", "ลดเงินต้น", 1, 1},
    {"2", "ลดดอกเบี้ย", 1, 2},
    {"3", "ลดดอกเบี้ยนำไปลดเงินต้น", 1, 3},
    {"4", "ลดดอกเบี้ยต่อเนื่องในปี", 1, 4},
    {"5", "เปลี่ยนอัตราดอกเบี้ย", 1, 5},
    {"6", "แยกเงินต้นเป็นหนี้ย่อย", 1, 6},
    {"7", "รวมหนี้ย่อยกลับ", 1, 7},
    {"8", "นำดอกเบี้ยรวมเป็นเงินต้น", 1, 8},
    {"9", "ลดค่าปรับ", 1, 9},
    {"A", "เปลี่ยนอัตราค่าปรับ", 1, 11},
    {"M", "ลดเงินต้น (ปรับโครงสร้าง)", 5, 1},
    {"N", "ลดดอกเบี้ย (ปรับโครงสร้าง)", 5, 2},
    {"O", "ลดดอกเบี้ยนำไปลดเงินต้น (ปรับโครงสร้าง)", 5, 3},
    {"P", "ลดดอกเบี้ยต่อเนื่องในปี (ปรับโครงสร้าง)", 5, 4},
    {"Q", "เปลี่ยนอัตราดอกเบี้ย (ปรับโครงสร้าง)", 5, 5},
    {"R", "แยกเงินต้นเป็นหนี้ย่อย (ปรับโครงสร้าง)", 5, 6},
    {"S", "รวมหนี้ย่อยกลับ (ปรับโครงสร้าง)", 5, 7},
    {"T", "นำดอกเบี้ยรวมเป็นเงินต้น (ปรับโครงสร้าง)", 5, 8},
    {"U", "เปลี่ยนอัตราค่าปรับ (ปรับโครงสร้าง)", 5, 11},
};

struct AddressRow {
  QString tbCode, tbName, amCode, amName, pvCode, pvName, postal;
};

data::DataError damaged(const QString& file, const QString& reason) {
  return data::DataError(data::DataError::Kind::BadValue,
                         QStringLiteral("แฟ้มข้อมูลที่อยู่ %1 ใช้ไม่ได้: %2").arg(QDir::toNativeSeparators(file), reason));
}

// Reads the whole address file before anything is written, so a damaged
// file leaves the database as it was.
QList<AddressRow> readAddresses(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw damaged(path, QStringLiteral("ไม่พบแฟ้มหรือเปิดไม่ได้"));
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  static const QString header = QStringLiteral("tb_code\ttb_name\tam_code\tam_name\tpv_code\tpv_name\tpostal");
  // The header must match to the letter, since the columns below are taken by position and a
  // reordered file would put values in the wrong fields.
  if (in.readLine() != header)
    throw damaged(path, QStringLiteral("บรรทัดหัวแฟ้มไม่ถูกต้อง"));
  // Without the Unicode properties option \d matches ASCII digits alone, so a code written in Thai
  // digits is refused.
  static const QRegularExpression digits(QStringLiteral("^\\d+$"));
  const auto isCode = [](const QString& s, int length) { return s.size() == length && digits.match(s).hasMatch(); };
  QList<AddressRow> rows;
  for (int line = 2; !in.atEnd(); ++line) {
    const QString text = in.readLine();
    if (text.isEmpty())
      continue;
    const QStringList f = text.split(QLatin1Char('\t'));
    // split() keeps empty parts, so a line with an empty column still has seven and is caught by
    // the check of codes and names below.
    if (f.size() != 7)
      throw damaged(path, QStringLiteral("บรรทัด %1 มีจำนวนช่องไม่ครบ").arg(line));
    AddressRow r{f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed(),
                 f[4].trimmed(), f[5].trimmed(), f[6].trimmed()};
    // The codes are nested by prefix: sub-district 100101 must lie in district 1001, and that in
    // province 10. A line with 100101 and district 1002 is refused, as it would link the
    // sub-district to the wrong parent.
    if (!isCode(r.tbCode, 6) || !isCode(r.amCode, 4) || !isCode(r.pvCode, 2) || !isCode(r.postal, 5) ||
        !r.tbCode.startsWith(r.amCode) || !r.amCode.startsWith(r.pvCode) || r.tbName.isEmpty() ||
        r.amName.isEmpty() || r.pvName.isEmpty())
      throw damaged(path, QStringLiteral("บรรทัด %1 มีรหัสหรือชื่อไม่ถูกต้อง").arg(line));
    rows << r;
  }
  if (in.status() != QTextStream::Ok)
    throw damaged(path, QStringLiteral("อ่านแฟ้มไม่ครบ"));
  return rows;
}

// Adds rows whose key no stored row holds yet.
class Filler {
public:
  // `counted` chooses what is read for the stored keys: Included reads the schema's storage name,
  // where rows marked deleted are still found, and Hidden reads the plain name, which leaves them
  // out. With Included a code whose row was marked deleted is not added again; with Hidden it is.
  Filler(data::Database& db, const QString& table, const QString& key, data::Marks counted = data::Marks::Included)
      : m_table(db, table), m_key(key) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2")
                              .arg(data::quoted(key), counted == data::Marks::Included ? m_table.schema().storageName()
                                                                                      : m_table.schema().name));
    // Stored keys are trimmed, so a code held with padding, such as "01 ", still counts as "01".
    // The set is read once here; rows stored later by other means than add() go unnoticed by this
    // object.
    while (q.next())
      m_keys.insert(q.value(0).toString().trimmed());
  }

  [[nodiscard]] const data::TableSchema& schema() const { return m_table.schema(); }

  void add(const data::Record& row) {
    const QString key = row.text(m_key);
    if (m_keys.contains(key))
      return;
    m_table.insert(row);
    // Remembering the new key makes add() skip repeats within the same run. The address file names
    // a province on each of its sub-districts' lines; the first such line inserts it and the
    // others are passed over.
    m_keys.insert(key);
    ++m_added;
  }

  // Goes through add() row by row, so codes already held are skipped one at a time and a partly
  // filled table gets just the codes it lacks.
  void addCodes(const QString& codeField, const QString& nameField, const CodeName* rows, int count) {
    for (int i = 0; i < count; ++i) {
      data::Record r(schema());
      r.setValue(codeField, QString::fromUtf8(rows[i].code));
      r.setValue(nameField, QString::fromUtf8(rows[i].name));
      add(r);
    }
  }

  [[nodiscard]] int added() const { return m_added; }

private:
  data::Table m_table;
  QString m_key;
  QSet<QString> m_keys;
  int m_added = 0;
};

// The array is taken by reference so that its length N is deduced; a row added to one of the lists
// is picked up without a count to keep in step.
template <std::size_t N>
int addCodes(data::Database& db, const char* table, const char* codeField, const char* nameField,
             const CodeName (&rows)[N]) {
  Filler filler(db, QString::fromLatin1(table), QString::fromLatin1(codeField));
  filler.addCodes(QString::fromLatin1(codeField), QString::fromLatin1(nameField), rows, int(N));
  return filler.added();
}

// The name stored for each code, from the first unmarked row that has it.
QHash<QString, QString> storedNames(data::Database& db, const QString& table, const QString& codeField,
                                    const QString& nameField) {
  QHash<QString, QString> names;
  // The contains() test keeps the first name found; QHash::insert alone would replace it with that
  // of a later row with the same code.
  for (const data::Record& r : data::Table(db, table).select())
    if (!names.contains(r.text(codeField)))
      names.insert(r.text(codeField), r.text(nameField));
  return names;
}

int addAddresses(data::Database& db, const QList<AddressRow>& rows) {
  Filler provinces(db, QStringLiteral("province"), QStringLiteral("pv_code"));
  for (const AddressRow& a : rows) {
    data::Record r(provinces.schema());
    r.setValue(QStringLiteral("pv_code"), a.pvCode);
    r.setValue(QStringLiteral("pv_name"), a.pvName);
    provinces.add(r);
  }
  // Read back after the provinces are filled, so the map holds the office's own spellings as well
  // as the names just added. Reading it earlier would miss the new ones.
  const QHash<QString, QString> provinceName =
      storedNames(db, QStringLiteral("province"), QStringLiteral("pv_code"), QStringLiteral("pv_name"));

  Filler districts(db, QStringLiteral("amphurs"), QStringLiteral("am_code"));
  for (const AddressRow& a : rows) {
    data::Record r(districts.schema());
    r.setValue(QStringLiteral("am_code"), a.amCode);
    r.setValue(QStringLiteral("am_name"), a.amName);
    r.setValue(QStringLiteral("pv_code"), a.pvCode);
    // The file's name is the fallback for a code missing from the map. That happens when the
    // province's row is marked deleted: the Filler counts it and adds none, while storedNames()
    // passes over it.
    r.setValue(QStringLiteral("am_pv_name"), provinceName.value(a.pvCode, a.pvName));
    districts.add(r);
  }
  // Must follow the district loop for the same reason as the province names; the sub-districts
  // below copy from both maps.
  const QHash<QString, QString> districtName =
      storedNames(db, QStringLiteral("amphurs"), QStringLiteral("am_code"), QStringLiteral("am_name"));

  Filler subDistricts(db, QStringLiteral("tumbones"), QStringLiteral("tb_code"));
  for (const AddressRow& a : rows) {
    data::Record r(subDistricts.schema());
    r.setValue(QStringLiteral("tb_code"), a.tbCode);
    r.setValue(QStringLiteral("tb_name"), a.tbName);
    r.setValue(QStringLiteral("tb_amphur"), districtName.value(a.amCode, a.amName));
    r.setValue(QStringLiteral("tb_pv_name"), provinceName.value(a.pvCode, a.pvName));
    r.setValue(QStringLiteral("am_code"), a.amCode);
    r.setValue(QStringLiteral("pv_code"), a.pvCode);
    r.setValue(QStringLiteral("postal"), a.postal);
    subDistricts.add(r);
  }
  return provinces.added() + districts.added() + subDistricts.added();
}

} // namespace

int loadInstallationData(data::Database& db, const QString& dataFolder, const QDate& today) {
  const QList<AddressRow> addresses = readAddresses(QDir(dataFolder).filePath(AddressFile));

  data::Transaction transaction(db);
  int added = 0;
  added += addCodes(db, "pjtypes", "pt_code", "pt_name", Categories);
  // The category list serves two tables, so a new office finds a category code under the same name
  // in both.
  added += addCodes(db, "typeproj", "typ_code", "typ_name", Categories);
  added += addCodes(db, "pjobjs", "po_code", "po_name", BorrowingTypes);
  added += addCodes(db, "typecus", "cus_code", "cus_name", BorrowerTypes);
  added += addCodes(db, "loan_obj", "obj_code", "obj_name", LoanPurposes);
  added += addCodes(db, "loan_insure", "insur_code", "insur_name", Collateral);
  added += addCodes(db, "typeland", "land_code", "land_name", TitleDocuments);
  added += addCodes(db, "landtype", "ltype_code", "ltype_name", LandKinds);
  added += addCodes(db, "land_own", "own_code", "own_name", Holdings);

  Filler loanKinds(db, QStringLiteral("pjloans"), QStringLiteral("pl_code"));
  for (const LoanKind& k : LoanKinds) {
    data::Record r(loanKinds.schema());
    r.setValue(QStringLiteral("pl_code"), QString::fromLatin1(k.code));
    r.setValue(QStringLiteral("pl_name"), QString::fromUtf8(k.name));
    r.setValue(QStringLiteral("pl_note"), QString::fromUtf8(k.note));
    loanKinds.add(r);
  }
  added += loanKinds.added();

  Filler conditions(db, QStringLiteral("conditn"), QStringLiteral("cd_code"));
  for (const ConditionCode& c : ConditionCodes) {
    data::Record r(conditions.schema());
    r.setValue(QStringLiteral("cd_code"), QString::fromLatin1(c.code));
    r.setValue(QStringLiteral("cd_name"), QString::fromUtf8(c.name));
    r.setValue(QStringLiteral("cd_desc"), QString::fromUtf8(c.name));
    // Two fields differ by a trailing underscore: tps takes the class and tps_ the action. For "M"
    // they are 5 and 1.
    r.setValue(QStringLiteral("tps"), c.tps);
    r.setValue(QStringLiteral("tps_"), c.action);
    conditions.add(r);
  }
  added += conditions.added();

  Filler periods(db, QStringLiteral("gl_fisca"), QStringLiteral("fiscal_pm"), data::Marks::Hidden);
  // fiscalYearRows() wants the year in which the fiscal year ends: for 15 November 2023 that is
  // 2024. The Filler's key is the month without the year, so once all twelve months are stored, a
  // run in a later fiscal year adds nothing and the stored dates stay as they are.
  for (const data::Record& r : fiscalYearRows(common::byear(today)))
    periods.add(r);
  added += periods.added();

  added += addAddresses(db, addresses);
  // Nothing is kept until this commit; an exception from one of the steps above leaves the
  // function before reaching it.
  transaction.commit();
  return added;
}

} // namespace codes
