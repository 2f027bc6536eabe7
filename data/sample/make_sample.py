#!/usr/bin/python3
"""Writes the sample province export of the made-up office DEMO into
upload/DEMO/ beside this script: three projects with their project list,
six members, seven contracts with their disbursements, contractual and
current schedules, receipts, one restructuring condition and one opening
balance. Every name and number is invented. Thai text is code page 874.

Run it again after changing it: ./make_sample.py
(or ./make_sample.py FOLDER to write FOLDER/DEMO/ instead).
"""
import datetime
import os
import shutil
import sys

import dbf

OFFICE = "DEMO"
HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "upload"), OFFICE)

KEY = "rid C(15); mdate D; pv_code C(4); mindex C(21); rentno C(12); prentno C(16); projcode C(5); projname C(100)"
SPECS = {
    "projects": "pj_code C(5); pj_name C(100)",
    "projitms": "pj_code C(5); pj_name C(100); pj_pv_code C(4); pj_pcode C(2); pj_pv_name C(50); pj_canc_yr C(2)",
    "cus": "rid C(15); mdate D; pv_code C(4); farmer C(13); sex C(10); firstname C(20); lastname C(20); "
           "name C(65); no C(10); moo C(2); tbone C(20); aphur C(20); jwat C(20); postal C(10); address C(65); "
           "rentno C(12)",
    "rec": KEY + "; code C(2); plan C(2); typeplan C(2); farmer C(13); sex C(10); firstname C(20); "
           "lastname C(20); name C(65); address C(100); no C(10); moo C(2); tbone C(20); aphur C(20); "
           "jwat C(20); postal C(10); rentdate D; loandate D; principle N(14,2); rate N(6,2); rate_c N(6,2); "
           "stu N(3,0); dcapital N(14,2)",
    "iss": KEY + "; item N(3,0); code C(2); loandate D; paid N(14,2); principle N(14,2); rate N(6,2); "
           "rate_c N(6,2); rate_n N(6,2)",
    "due": KEY + "; item N(3,0); code C(2); duedate D; payrec N(14,2); mindex1 C(29)",
    "dus": KEY + "; item N(3,0); code C(2); duedate D; payrec N(14,2); mindex1 C(29); rate N(6,2); rate_c N(6,2)",
    "rcp": KEY + "; code C(2); rcpno C(30); date D; pay N(14,2); int N(14,2); payment N(14,2); rate N(6,2)",
    "cnd": KEY + "; item N(3,0); cmdno C(15); cmddate D; startdate D; enddate D; types C(1); rate N(6,2); "
           "rate_o N(6,2); amount N(14,2)",
    "set": "rid C(15); mdate D; mindex C(21); projcode C(5); projname C(100); rentno C(12); firstname C(20); "
           "capital N(14,2); interest N(14,2); charge N(14,2); pv_code C(4)",
}

PROJECTS = [
    ("00101", "โครงการเลี้ยงโคเนื้อตัวอย่าง"),
    ("00102", "โครงการปลูกผักปลอดภัยตัวอย่าง"),
    ("00103", "โครงการฟื้นฟูนาข้าวตัวอย่าง"),
]

MEMBERS = [
    # farmer, title, first name, last name, house, village, sub-district, district
    ("1100000000011", "นาย", "สมมุติ", "ใจดีตัวอย่าง", "12", "3", "บ้านทดลอง", "เมืองตัวอย่าง"),
    ("1100000000022", "นาง", "สมหญิง", "รักนาตัวอย่าง", "45", "1", "บ้านทดลอง", "เมืองตัวอย่าง"),
    ("1100000000033", "นาย", "ทดสอบ", "มั่นคงตัวอย่าง", "7/1", "5", "หนองสมมุติ", "เมืองตัวอย่าง"),
    ("1100000000044", "นางสาว", "ลองใช้", "สุขใจตัวอย่าง", "88", "2", "หนองสมมุติ", "ท่าทดลอง"),
    ("1100000000055", "นาย", "ตัวอย่าง", "ขยันดีตัวอย่าง", "3", "4", "ดอนจำลอง", "ท่าทดลอง"),
    ("1100000000066", "นาง", "จำลอง", "อุดมตัวอย่าง", "101", "6", "ดอนจำลอง", "ท่าทดลอง"),
]
PROVINCE = "จังหวัดตัวอย่าง"

# member index, project index, contract date, principal, rate, penalty rate, yearly instalments
CONTRACTS = [
    (0, 0, datetime.date(2023, 3, 12), "120000.00", "3.00", "7.50", 4),
    (1, 1, datetime.date(2023, 5, 2), "60000.00", "2.00", "7.50", 3),
    (2, 0, datetime.date(2023, 11, 20), "150000.00", "3.00", "7.50", 5),
    (3, 2, datetime.date(2024, 1, 15), "80000.00", "1.00", "7.50", 4),
    (4, 1, datetime.date(2024, 2, 5), "45000.00", "2.00", "7.50", 3),
    (5, 2, datetime.date(2024, 6, 18), "100000.00", "1.00", "7.50", 5),
    (0, 1, datetime.date(2024, 7, 1), "30000.00", "2.00", "7.50", 2),
]


def buddhist_year(date):
    return date.year + 543


def record_number(date, kind, serial):
    return "%s%s%02d%02d/%05d" % (OFFICE, kind, buddhist_year(date) % 100, date.month, serial)


def contract_rows():
    rows = []
    serial_by_year = {}
    for n, (m, p, rentdate, principal, rate, penalty, years) in enumerate(CONTRACTS, start=1):
        year = buddhist_year(rentdate) if rentdate.month < 10 else buddhist_year(rentdate) + 1
        serial_by_year[year] = serial_by_year.get(year, 0) + 1
        rentno = "%05d/%d" % (serial_by_year[year], year)
        code, name = PROJECTS[p]
        rows.append({
            "n": n, "member": MEMBERS[m], "project": PROJECTS[p], "rentdate": rentdate,
            "loandate": rentdate + datetime.timedelta(days=10), "principal": principal, "rate": rate,
            "penalty": penalty, "years": years, "rentno": rentno, "rid": record_number(rentdate, "0", n),
            "mindex": OFFICE + code + rentno, "prentno": OFFICE + rentno,
        })
    return rows


def cents(text):
    whole, frac = text.split(".")
    return int(whole) * 100 + int(frac)


def baht(value):
    return "%d.%02d" % divmod(value, 100)


def instalments(c):
    total = cents(c["principal"])
    each = total // c["years"]
    amounts = [each] * c["years"]
    amounts[-1] += total - each * c["years"]
    first = c["loandate"]
    return [(datetime.date(first.year + i + 1, first.month, min(first.day, 28)), baht(a))
            for i, a in enumerate(amounts)]


def write(name, layout, rows):
    path = os.path.join(FOLDER, name + ".dbf")
    table = dbf.Table(path, layout, codepage="cp874", dbf_type="db3")
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()


def key_fields(c):
    code, name = c["project"]
    return {"rid": c["rid"], "mdate": c["rentdate"], "pv_code": OFFICE, "mindex": c["mindex"],
            "rentno": c["rentno"], "prentno": c["prentno"], "projcode": code, "projname": name}


def main():
    shutil.rmtree(FOLDER, ignore_errors=True)
    os.makedirs(FOLDER)
    contracts = contract_rows()

    write("projects", SPECS["projects"], [{"pj_code": c, "pj_name": n} for c, n in PROJECTS])
    write("projitms", SPECS["projitms"],
          [{"pj_code": c, "pj_name": n, "pj_pv_code": OFFICE, "pj_pcode": "99", "pj_pv_name": PROVINCE,
            "pj_canc_yr": "66"} for c, n in PROJECTS])

    members = []
    for i, (farmer, sex, first, last, no, moo, tbone, aphur) in enumerate(MEMBERS, start=1):
        held = [c for c in contracts if c["member"][0] == farmer]
        members.append({
            "rid": "%s00/%05d" % (OFFICE, i), "mdate": held[0]["rentdate"], "pv_code": OFFICE, "farmer": farmer,
            "sex": sex, "firstname": first, "lastname": last, "name": "%s%s  %s" % (sex, first, last), "no": no,
            "moo": moo, "tbone": tbone, "aphur": aphur, "jwat": PROVINCE, "postal": "99000",
            "address": "%s หมู่ %s ต.%s อ.%s" % (no, moo, tbone, aphur), "rentno": held[-1]["rentno"]})
    write(OFFICE + "cus", SPECS["cus"], members)

    recs, isss, dues, duss, rcps = [], [], [], [], []
    for c in contracts:
        farmer, sex, first, last, no, moo, tbone, aphur = c["member"]
        keys = key_fields(c)
        first_due, first_amount = instalments(c)[0]
        paid = first_due < datetime.date(2025, 12, 1)
        # The principal still owed, as the office's contract lists and pickers read it.
        owed = baht(cents(c["principal"]) - (cents(first_amount) if paid else 0))
        recs.append(dict(keys, code="01", plan="66", typeplan="01", farmer=farmer, sex=sex, firstname=first,
                         lastname=last, name="%s%s  %s" % (sex, first, last),
                         address="%s หมู่ %s ต.%s อ.%s" % (no, moo, tbone, aphur), no=no, moo=moo, tbone=tbone,
                         aphur=aphur, jwat=PROVINCE, postal="99000", rentdate=c["rentdate"],
                         loandate=c["loandate"], principle=c["principal"], rate=c["rate"], rate_c=c["penalty"],
                         stu=0, dcapital=owed))
        isss.append(dict(keys, rid=record_number(c["loandate"], "", c["n"]), mdate=c["loandate"], item=1,
                         code="01", loandate=c["loandate"], paid=c["principal"], principle=c["principal"],
                         rate=c["rate"], rate_c=c["penalty"], rate_n=c["rate"]))
        for item, (due, amount) in enumerate(instalments(c), start=1):
            row = dict(keys, item=item, code="01", duedate=due, payrec=amount,
                       mindex1=c["mindex"] + due.strftime("%Y%m%d"))
            dues.append(row)
            duss.append(dict(row, rate=c["rate"], rate_c=c["penalty"]))
        if paid:
            rcps.append(dict(keys, rid=record_number(first_due, "0", len(rcps) + 1), mdate=first_due, code="01",
                             rcpno="%07d" % (len(rcps) + 1), date=first_due, pay=first_amount, int="0.00",
                             payment=first_amount, rate=c["rate"]))
    write(OFFICE + "rec", SPECS["rec"], recs)
    write(OFFICE + "iss", SPECS["iss"], isss)
    write(OFFICE + "due", SPECS["due"], dues)
    write(OFFICE + "dus", SPECS["dus"], duss)
    write(OFFICE + "rcp", SPECS["rcp"], rcps)

    c = contracts[2]
    order = datetime.date(2024, 12, 10)
    write(OFFICE + "cnd", SPECS["cnd"],
          [dict(key_fields(c), rid="%s%02d%02d/%05d" % (OFFICE, buddhist_year(order) % 100, order.month, 1),
                mdate=order, item=1, cmdno="ตัวอย่าง 1/2567", cmddate=order, startdate=datetime.date(2025, 1, 1),
                enddate=datetime.date(2025, 12, 31), types="5", rate="1.00", rate_o=c["rate"], amount="0.00")])

    c = contracts[0]
    write(OFFICE + "set", SPECS["set"],
          [{"rid": c["rid"], "mdate": c["rentdate"], "mindex": c["mindex"], "projcode": c["project"][0],
            "projname": c["project"][1], "rentno": c["rentno"], "firstname": c["member"][2],
            "capital": "120000.00", "interest": "0.00", "charge": "0.00", "pv_code": OFFICE}])


if __name__ == "__main__":
    main()
