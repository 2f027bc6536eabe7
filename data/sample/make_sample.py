#!/usr/bin/python3
"""Writes the sample office DEMO beside this script.

Into upload/DEMO/, the province export: three projects with their project
list, eight members, ten contracts with their disbursements, contractual and
current schedules, receipts with their interest and penalty, the conditions
and the opening balances, and the letters of the month run (a batch of
invoices and a first reminder, for the merge of f_upload_n). One contract is
a court-order contract (status 1, the old contract's key in ref_id, its
court-ordered debt in loan_set), one is restructured onto a longer current
schedule under a committee rate cut, one pays late, one leaves an instalment
unpaid and two are new in the budget year 2570 (main projects 16 and 17);
the court-order contract carries the court's loan code 08.

Into loan/ (the office's data folder), the fund's ledger files of its
period-end run, made after the budget year 2569 closed, and of its month run
(wexas_y, wexas_m and wexas, the last one the month run again), the
processing rows of a day run (wexas_d) and the court-order opening debts
(loan_set0), worked out from the same contracts and receipts: each
contract's events in the order and with the balances of the contract card
run, its payments as the fund's processing rows; into upload/, the bank's
bill-payment file of that day, paying two invoices.

Interest and penalty run as the fund's ledger runs them: amount x days x rate
/ 36500, summed exactly over the rate periods between two events and rounded
once per event, halves away from zero; penalty runs on the principal fallen
due and unpaid at the penalty rate. A receipt pays the penalty first, then
the interest, then the principal of the instalments due. Every name and
number is invented. Thai text is code page 874.

Run it again after changing it: ./make_sample.py
(or ./make_sample.py FOLDER to write FOLDER/DEMO/, FOLDER/ and FOLDER/../loan/).
"""
import datetime
import os
import shutil
import sys

import dbf

OFFICE = "DEMO"
HERE = os.path.dirname(os.path.abspath(__file__))
UPLOAD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "upload")
FOLDER = os.path.join(UPLOAD, OFFICE)
LEDGERS = os.path.join(os.path.dirname(os.path.abspath(UPLOAD)), "loan")

KEY = "rid C(15); mdate D; pv_code C(4); mindex C(21); rentno C(12); prentno C(16); projcode C(5); projname C(100)"
SPECS = {
    "projects": "pj_code C(5); pj_name C(100)",
    "projitms": "pj_code C(5); pj_name C(100); pj_pv_code C(4); pj_pcode C(2); pj_pv_name C(50); pj_canc_yr C(2)",
    "cus": "rid C(15); mdate D; pv_code C(4); farmer C(13); sex C(10); firstname C(20); lastname C(20); "
           "name C(65); no C(10); moo C(2); tbone C(20); aphur C(20); jwat C(20); postal C(10); address C(65); "
           "rentno C(12)",
    "rec": KEY + "; code C(2); plan C(2); typeplan C(2); farmer C(13); sex C(10); firstname C(20); "
           "lastname C(20); name C(65); address C(100); no C(10); moo C(2); tbone C(20); aphur C(20); "
           "jwat C(20); postal C(10); projcode1 C(2); rentdate D; loandate D; principle N(14,2); rate N(6,2); rate_c N(6,2); "
           "stu N(3,0); ref_id C(20); ref_name C(60); trnf_date D; bcapital N(14,2); binterest N(14,2); "
           "bcharge N(14,2); dcapital N(14,2); dinterest N(14,2); dcharge N(14,2)",
    "iss": KEY + "; item N(3,0); code C(2); loandate D; paid N(14,2); principle N(14,2); rate N(6,2); "
           "rate_c N(6,2); rate_n N(6,2)",
    "due": KEY + "; item N(3,0); code C(2); duedate D; payrec N(14,2); mindex1 C(29)",
    "dus": KEY + "; item N(3,0); code C(2); duedate D; payrec N(14,2); mindex1 C(29); rate N(6,2); rate_c N(6,2)",
    "rcp": KEY + "; code C(2); rcpno C(30); date D; pay N(14,2); int N(14,2); charge N(14,2); payment N(14,2); "
           "rate N(6,2); s_flag N(1,0)",
    "cnd": KEY + "; item N(3,0); cmdno C(15); cmddate D; startdate D; enddate D; types C(1); rate N(6,2); "
           "rate_o N(6,2); amount N(14,2)",
    "set": "rid C(15); mdate D; mindex C(21); projcode C(5); projname C(100); rentno C(12); firstname C(20); "
           "capital N(14,2); interest N(14,2); charge N(14,2); pv_code C(4)",
    "set0": "mindex C(21); rentno C(12); date D; capital N(14,2); interest N(14,2); charge N(14,2)",
    "padv": "voucher C(15); mdate D; pv_code C(4); start_date D; ref_id C(10); ref_name C(60); c_month C(50); "
            "no C(10); unpaid N(14,2); unpaid1 N(14,2); unpaid2 N(14,2); credit N(14,2); dcapital N(14,2); "
            "dinterest N(14,2); binterest N(14,2); sinterest N(14,2); date_e D",
    "adv": "voucher C(15); pindex C(26); ref_id C(10); mdate D; start_date D; pv_code C(4); mindex C(21); "
           "prentno C(16); rentno C(12); projcode C(5); projname C(100); sex C(10); firstname C(20); "
           "lastname C(20); aname C(65); farmer C(13); rentdate D; loandate D; principle N(14,2); rate_n N(6,2); "
           "duedate D; payrec N(14,2); bcapital N(14,2); binterest N(14,2); credit N(14,2); dcapital N(14,2); "
           "dinterest N(14,2); sinterest N(14,2); unpaid N(14,2); unpaid1 N(14,2); unpaid2 N(14,2); date_e D",
}

# The fund's ledger layout: the card row's fields as the fund's runs write them.
LEDGER_AMOUNTS = ["payrec", "principle", "payment", "payintr", "paycharge", "intrpaid", "chrgpaid", "unpaid",
                  "unpaid1", "unpaid2", "credit", "dcapital", "dinterest", "dcharge", "bcapital", "binterest",
                  "bcharge", "pcapital", "pinterest", "pcharge", "minterest", "sinterest", "pcap0", "pcap1", "pcap2",
                  "pcap_02", "pint_0", "pint_1", "pint_2", "a_capital", "a_interest", "a_charge", "j_capital",
                  "j_interest", "j_charge", "c_capital", "c_interest", "c_charge", "k_capital", "k_interest",
                  "k_charge", "scapital", "p_pay", "p_intr", "p_charge", "rate", "rate_n"]
LEDGER = ("mid C(2); mindex C(21); projcode C(5); projname C(100); rentno C(12); date D; paydate D; pdate00 D; "
          "remarks C(60); rcpno C(30); " + "; ".join("%s N(16,2)" % a for a in LEDGER_AMOUNTS))

# The runs' processing dates and their marker texts. The period-end run is made once the
# budget year 2569 is closed, a month into the next: its ledger ends each year of a contract
# on the year-end row of 30 September, and its processing rows stand apart from it.
YEAR_RUN = (datetime.date(2026, 10, 31), "ประมวลผลสิ้นงวด")
MONTH_RUN = (datetime.date(2026, 11, 30), "ประมวลผลสิ้นเดือน")
# The day run of the bank's payments: its ledger holds each contract's processing row of the day.
DAY_RUN = (datetime.date(2026, 12, 15), "ประมวลผลวัน")
# The bank's bill-payment file of that day: payments against invoice lines, by contract number.
BANK_FILE = "qd691215.dat"
BANK_PAYMENTS = [("00001/2567", "10000.00"), ("00003/2568", "5000.00")]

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
    # Two members new in the current budget year.
    ("1100000000077", "นาย", "ใหม่ดี", "เริ่มต้นตัวอย่าง", "15", "7", "บ้านทดลอง", "เมืองตัวอย่าง"),
    ("1100000000088", "นาง", "แรกเริ่ม", "ตั้งใจตัวอย่าง", "26", "8", "ดอนจำลอง", "ท่าทดลอง"),
]
PROVINCE = "จังหวัดตัวอย่าง"

# member index, project index, contract date, principal, rate, penalty rate, yearly instalments,
# receipts (instalment number, date paid), status (0 ordinary, 1 court order), main project code
CONTRACTS = [
    (0, 0, datetime.date(2024, 3, 12), "120000.00", "3.00", "7.50", 4, [(1, None), (2, None)], 0, "01"),
    # The second instalment is left unpaid: arrears and penalty.
    (1, 1, datetime.date(2024, 5, 2), "60000.00", "2.00", "7.50", 3, [(1, None)], 0, "01"),
    (2, 0, datetime.date(2024, 11, 20), "150000.00", "3.00", "7.50", 5, [(1, None), (2, None)], 0, "01"),
    # Restructured: its current schedule starts two years later and runs six years.
    (3, 2, datetime.date(2025, 1, 15), "80000.00", "1.00", "7.50", 4, [], 0, "01"),
    (4, 1, datetime.date(2025, 2, 5), "45000.00", "2.00", "7.50", 3, [(1, None)], 0, "01"),
    # Paid seven weeks late: a penalty on the instalment.
    (5, 2, datetime.date(2025, 6, 18), "100000.00", "1.00", "7.50", 5, [(1, datetime.date(2026, 8, 15))], 0, "01"),
    (0, 1, datetime.date(2025, 7, 1), "30000.00", "2.00", "7.50", 2, [(1, None)], 0, "01"),
    # The court's order over the member's old contract 00007/2560.
    (3, 0, datetime.date(2025, 10, 1), "52000.00", "3.00", "7.50", 4, [(1, None)], 1, "08"),
    # New contracts of the current budget year, nothing due yet: relief after a natural
    # disaster (main project 16) and under the epidemic programme (main project 17 of plan 20).
    (6, 2, datetime.date(2026, 10, 20), "40000.00", "1.00", "7.50", 4, [], 0, "16"),
    (7, 1, datetime.date(2026, 11, 5), "25000.00", "1.00", "7.50", 2, [], 0, "17"),
]
# The plan of the epidemic programme's contracts (projcode1).
PROGRAMME_PLANS = {"17": "20"}
COURT_OLD_CONTRACT = "00007/2560"
COURT_OPENING = ("52000.00", "3150.75", "812.40")  # capital, interest, penalty the court ordered

# contract number (1-based), order date, start, end, rate: committee rate cuts
CONDITIONS = [
    (3, datetime.date(2025, 12, 10), datetime.date(2026, 1, 1), datetime.date(2026, 12, 31), "1.00"),
    (4, datetime.date(2026, 1, 10), datetime.date(2026, 2, 1), datetime.date(2999, 12, 31), "0.50"),
]
# The letters of the month run: invoices for the instalments falling due in the next four
# months, and a first reminder to the contracts in arrears.
INVOICES = ("6911/00001", "ใบแจ้งหนี้ งวดธันวาคม 2569 - มีนาคม 2570", datetime.date(2027, 3, 31))
REMINDERS = ("6911/00002", "หนังสือเตือนครั้งที่ 1")
RESTRUCTURED = 4           # contract number whose current schedule was drawn again
RESTRUCTURED_YEARS = 6
RESTRUCTURED_FIRST_YEAR = 2027


def buddhist_year(date):
    return date.year + 543


def record_number(date, kind, serial):
    return "%s%s%02d%02d/%05d" % (OFFICE, kind, buddhist_year(date) % 100, date.month, serial)


def cents(text):
    whole, frac = text.split(".")
    return int(whole) * 100 + int(frac)


def baht(value):
    sign = "-" if value < 0 else ""
    return sign + "%d.%02d" % divmod(abs(value), 100)


def hundredths(rate):
    return cents(rate)


def rounded(numerator, denominator):
    """numerator / denominator rounded to a whole number, halves away from zero."""
    q, r = divmod(abs(numerator), denominator)
    if 2 * r >= denominator:
        q += 1
    return q if numerator >= 0 else -q


def contract_rows():
    rows = []
    serial_by_year = {}
    for n, (m, p, rentdate, principal, rate, penalty, years, paid, stu, main) in enumerate(CONTRACTS, start=1):
        year = buddhist_year(rentdate) if rentdate.month < 10 else buddhist_year(rentdate) + 1
        serial_by_year[year] = serial_by_year.get(year, 0) + 1
        rentno = "%05d/%d" % (serial_by_year[year], year)
        code, name = PROJECTS[p]
        court = stu == 1
        rows.append({
            "n": n, "member": MEMBERS[m], "project": PROJECTS[p], "rentdate": rentdate,
            # A court-order contract lends nothing new: its debt runs from the order.
            "loandate": rentdate if court else rentdate + datetime.timedelta(days=10), "principal": principal,
            "rate": rate, "penalty": penalty, "years": years, "paid": paid, "stu": stu, "main": main, "rentno": rentno,
            "rid": record_number(rentdate, "0", n), "mindex": OFFICE + code + rentno, "prentno": OFFICE + rentno,
        })
    return rows


def spread(total, count, first):
    each = total // count
    amounts = [each] * count
    amounts[-1] += total - each * count
    return [(datetime.date(first.year + i, first.month, min(first.day, 28)), a) for i, a in enumerate(amounts)]


def agreed_schedule(c):
    first = c["loandate"]
    return spread(cents(c["principal"]), c["years"], datetime.date(first.year + 1, first.month, first.day))


def current_schedule(c):
    if c["n"] != RESTRUCTURED:
        return agreed_schedule(c)
    first = c["loandate"]
    return spread(cents(c["principal"]), RESTRUCTURED_YEARS, datetime.date(RESTRUCTURED_FIRST_YEAR, first.month, first.day))


def rate_on(c, day):
    """The contract's interest rate in hundredths of a percent on that day."""
    for number, _order, start, end, rate in CONDITIONS:
        if number == c["n"] and start <= day <= end:
            return hundredths(rate)
    return hundredths(c["rate"])


def accrued(c, amount, since, until):
    """Interest on `amount` satang for the days from `since` to `until`, in satang: each day
    at the rate in force at its start, so a new rate counts from the day after it starts."""
    numerator = 0
    day = since
    while day < until:
        # Runs of days at one rate, summed exactly.
        rate = rate_on(c, day)
        end = day + datetime.timedelta(days=1)
        while end < until and rate_on(c, end) == rate:
            end += datetime.timedelta(days=1)
        numerator += amount * (end - day).days * rate
        day = end
    return rounded(numerator, 36500 * 100)


def fiscal_year_ends(start, stop):
    year = start.year if start <= datetime.date(start.year, 9, 30) else start.year + 1
    while datetime.date(year, 9, 30) <= stop:
        yield datetime.date(year, 9, 30)
        year += 1


def payments(c):
    """The contract's receipts: date paid and the instalments each pays."""
    schedule = current_schedule(c)
    paid_on = {}
    for item, when in c["paid"]:
        paid_on.setdefault(when or schedule[item - 1][0], []).append(item)
    return paid_on


def receipt_numbers(contracts):
    """The serial of each receipt, by contract number and date: the office numbers them in date order."""
    dated = sorted((day, c["n"]) for c in contracts for day in payments(c))
    return {(n, day): serial for serial, (day, n) in enumerate(dated, start=1)}


def ledger(c, run_date, marker, numbers):
    """The contract's ledger rows up to the run's processing date, with the receipts they hold."""
    schedule = current_schedule(c)
    paid_on = payments(c)
    if c["loandate"] > run_date:
        return [], []  # lent after the run
    # The events of one day in the card's order: the opening, the payments (the card's "6",
    # which the fund's ledger writes as processing rows), the instalment due, the year end,
    # the processing date. A payment on its due date is made before the instalment falls due.
    events = [(c["loandate"], 0, "0", None)]
    events += [(d, 1, "9", items) for d, items in paid_on.items() if d <= run_date]
    events += [(d, 2, "7", a) for d, a in schedule if d <= run_date]
    events += [(d, 3, "8", None) for d in fiscal_year_ends(c["loandate"], run_date)]
    events.append((run_date, 4, "9", marker))
    events.sort(key=lambda e: (e[0], e[1]))

    code, name = c["project"]
    penalty = hundredths(c["penalty"])
    capital = interest = charge = credit = sinterest = 0
    year_capital = year_interest = 0  # standing at the latest fiscal-year end
    year_overdue = 0                  # principal overdue at that year end
    overdue_since = None
    previous = c["loandate"]
    rows, receipts = [], []
    for day, _order, mid, what in events:
        minterest = accrued(c, capital, previous, day) if mid != "0" else 0
        mcharge = rounded(max(credit, 0) * (day - previous).days * penalty, 36500 * 100) if mid != "0" else 0
        interest += minterest
        charge += mcharge
        sinterest += minterest
        previous = day
        row = {a: 0 for a in LEDGER_AMOUNTS}
        row.update(mid=mid, mindex=c["mindex"], projcode=code, projname=name, rentno=c["rentno"], date=day,
                   remarks="", rcpno="", rate=hundredths(c["rate"]), rate_n=rate_on(c, day))
        row.update(dcapital=capital, dinterest=interest, dcharge=charge, minterest=minterest)
        if mid == "0":
            capital = cents(c["principal"])
            row.update(principle=capital, remarks="จ่ายเงินกู้")
            if c["stu"] == 1:
                # The court's order sets up the old contract's debt whole.
                interest, charge = cents(COURT_OPENING[1]), cents(COURT_OPENING[2])
                row.update(j_capital=capital, j_interest=interest, j_charge=charge, remarks="คำสั่งศาล")
        elif mid == "7":
            credit += what
            overdue_since = overdue_since or day
            row.update(payrec=what, remarks="ครบกำหนดชำระ")
        elif mid == "9" and isinstance(what, list):
            principal_part = sum(schedule[i - 1][1] for i in what)
            pcharge, pinterest = charge, interest
            pcap1 = min(principal_part, max(year_overdue, 0))
            pint1 = min(pinterest, year_interest)
            number = "%07d" % numbers[(c["n"], day)]
            receipts.append({"date": day, "rcpno": number, "serial": numbers[(c["n"], day)], "pay": principal_part,
                             "int": pinterest, "charge": pcharge, "payment": principal_part + pinterest + pcharge})
            charge = interest = 0
            capital -= principal_part
            credit -= principal_part
            year_overdue -= pcap1
            year_interest -= pint1
            if credit <= 0:
                overdue_since = None
            row.update(payment=principal_part + pinterest + pcharge, payrec=principal_part, pcapital=principal_part, pinterest=pinterest,
                       pcharge=pcharge, paycharge=pcharge, payintr=pinterest, pcap1=pcap1,
                       pcap2=principal_part - pcap1, pint_1=pint1, pint_2=pinterest - pint1, paydate=day,
                       rcpno=number, remarks="ชำระเงิน")
        elif mid == "8":
            row.update(remarks="สิ้นปีบัญชี")
        else:
            row.update(rcpno=marker, remarks=marker)
        # The year end's row still shows the standing at the year end before it.
        row.update(bcapital=capital, binterest=interest, bcharge=charge, credit=credit, sinterest=sinterest,
                   pcap0=max(year_capital, 0), pint_0=max(year_interest, 0), pcap_02=max(year_overdue, 0),
                   unpaid=max(credit, 0) + interest + charge, unpaid1=interest, unpaid2=charge,
                   pdate00=overdue_since)
        rows.append(row)
        if mid == "8":
            year_capital, year_interest, year_overdue = capital, interest, max(credit, 0)
    return rows, receipts


def write(folder, name, layout, rows):
    path = os.path.join(folder, name + ".dbf")
    table = dbf.Table(path, layout, codepage="cp874", dbf_type="db3")
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()


def ledger_file(name, contracts, run):
    numbers = receipt_numbers(contracts)
    rows = []
    for c in contracts:
        for r in ledger(c, *run, numbers)[0]:
            rows.append(dict(r, **{a: baht(r[a]) for a in LEDGER_AMOUNTS}))
    write(LEDGERS, name, LEDGER, rows)


def letters(contracts, numbers, number, name, month, wanted):
    """A batch of letters as at the month run, one line per contract that `wanted` picks,
    each line the contract's ledger balances at the run."""
    run_date = MONTH_RUN[0]
    batch = {"voucher": OFFICE + number, "mdate": run_date, "pv_code": OFFICE, "start_date": run_date,
             "ref_id": number, "ref_name": name, "c_month": month, "date_e": run_date}
    lines = []
    for c in contracts:
        now = ledger(c, *MONTH_RUN, numbers)[0][-1]
        coming = [(d, a) for d, a in current_schedule(c) if d > run_date]
        if not wanted(c, now, coming):
            continue
        farmer, sex, first, last = c["member"][:4]
        due, amount = coming[0] if coming else (None, 0)
        lines.append({"voucher": batch["voucher"], "pindex": c["prentno"] + number, "ref_id": number,
                      "mdate": run_date, "start_date": run_date, "pv_code": OFFICE, "mindex": c["mindex"],
                      "prentno": c["prentno"], "rentno": c["rentno"], "projcode": c["project"][0],
                      "projname": c["project"][1], "sex": sex, "firstname": first, "lastname": last,
                      "aname": "%s%s  %s" % (sex, first, last), "farmer": farmer, "rentdate": c["rentdate"],
                      "loandate": c["loandate"], "principle": c["principal"], "rate_n": baht(now["rate_n"]),
                      "duedate": due, "payrec": baht(amount), "bcapital": baht(now["bcapital"]),
                      "binterest": baht(now["binterest"]), "credit": baht(now["credit"]),
                      "dcapital": baht(now["bcapital"]), "dinterest": baht(now["binterest"]),
                      "sinterest": baht(now["sinterest"]), "unpaid": baht(now["unpaid"]),
                      "unpaid1": baht(now["unpaid1"]), "unpaid2": baht(now["unpaid2"]), "date_e": run_date})
    totals = {f: baht(sum(cents(line[f]) for line in lines))
              for f in ("unpaid", "unpaid1", "unpaid2", "credit", "dcapital", "dinterest", "binterest", "sinterest")}
    return [dict(batch, no=str(len(lines)), **totals)], lines


def bank_file(contracts, invoice):
    """The bank's fixed-position payment records (code page 874): a header, then one detail
    record per payment with the payment date (day, month, Common Era year), the payer's
    name, the invoice key without office code and slashes in ref2, and the amount in satang."""
    day = DAY_RUN[0]
    lines = [b"H" + b"0000001" + b"DEMOBANK".ljust(12) + day.strftime("%d%m%Y").encode() + b" " * 148]
    for serial, (rentno, amount) in enumerate(BANK_PAYMENTS, start=1):
        c = [c for c in contracts if c["rentno"] == rentno][0]
        number, year = rentno.split("/")
        part1, part2 = invoice.split("/")
        ref2 = (number + year + part1 + part2).ljust(20).encode()
        name = ("%s%s %s" % c["member"][1:4]).encode("cp874")[:50].ljust(50)
        lines.append(b"D" + b"%07d" % serial + b"000000000001" + day.strftime("%d%m%Y").encode() + b"103000" + name
                     + b"".ljust(20) + ref2 + b"".ljust(20) + b"".ljust(9) + b"001"
                     + str(cents(amount)).rjust(20, "0").encode())
    with open(os.path.join(UPLOAD, BANK_FILE), "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")


def key_fields(c):
    code, name = c["project"]
    return {"rid": c["rid"], "mdate": c["rentdate"], "pv_code": OFFICE, "mindex": c["mindex"],
            "rentno": c["rentno"], "prentno": c["prentno"], "projcode": code, "projname": name}


def main():
    shutil.rmtree(FOLDER, ignore_errors=True)
    os.makedirs(FOLDER)
    os.makedirs(LEDGERS, exist_ok=True)
    contracts = contract_rows()

    write(FOLDER, "projects", SPECS["projects"], [{"pj_code": c, "pj_name": n} for c, n in PROJECTS])
    write(FOLDER, "projitms", SPECS["projitms"],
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
    write(FOLDER, OFFICE + "cus", SPECS["cus"], members)

    recs, isss, dues, duss, rcps = [], [], [], [], []
    numbers = receipt_numbers(contracts)
    for c in contracts:
        farmer, sex, first, last, no, moo, tbone, aphur = c["member"]
        keys = key_fields(c)
        rows, receipts = ledger(c, *MONTH_RUN, numbers)
        now = rows[-1]
        court = c["stu"] == 1
        # What the contract owes at the month run, as the office's contract lists and pickers read it.
        recs.append(dict(keys, code=c["main"], projcode1=PROGRAMME_PLANS.get(c["main"], ""), plan="66", typeplan="01", farmer=farmer, sex=sex, firstname=first,
                         lastname=last, name="%s%s  %s" % (sex, first, last),
                         address="%s หมู่ %s ต.%s อ.%s" % (no, moo, tbone, aphur), no=no, moo=moo, tbone=tbone,
                         aphur=aphur, jwat=PROVINCE, postal="99000", rentdate=c["rentdate"],
                         loandate=c["loandate"], principle=c["principal"], rate=c["rate"], rate_c=c["penalty"],
                         stu=c["stu"], ref_id=OFFICE + c["project"][0] + COURT_OLD_CONTRACT if court else "",
                         ref_name="คำพิพากษาศาลจังหวัดตัวอย่าง คดีหมายเลขแดงที่ 123/2568" if court else "",
                         # The debt the court ordered, from which the court card opens.
                         trnf_date=c["rentdate"] if court else None,
                         bcapital=COURT_OPENING[0] if court else "0.00",
                         binterest=COURT_OPENING[1] if court else "0.00",
                         bcharge=COURT_OPENING[2] if court else "0.00",
                         dcapital=baht(now["bcapital"]), dinterest=baht(now["binterest"]),
                         dcharge=baht(now["bcharge"])))
        if not court:
            isss.append(dict(keys, rid=record_number(c["loandate"], "", c["n"]), mdate=c["loandate"], item=1,
                             code="01", loandate=c["loandate"], paid=c["principal"], principle=c["principal"],
                             rate=c["rate"], rate_c=c["penalty"], rate_n=c["rate"]))
        for item, (due, amount) in enumerate(agreed_schedule(c), start=1):
            dues.append(dict(keys, item=item, code="01", duedate=due, payrec=baht(amount),
                             mindex1=c["mindex"] + due.strftime("%Y%m%d")))
        for item, (due, amount) in enumerate(current_schedule(c), start=1):
            duss.append(dict(keys, item=item, code="01", duedate=due, payrec=baht(amount),
                             mindex1=c["mindex"] + due.strftime("%Y%m%d"), rate=c["rate"], rate_c=c["penalty"]))
        for r in receipts:
            rcps.append(dict(keys, rid=record_number(r["date"], "0", r["serial"]), mdate=r["date"], code="01",
                             rcpno=r["rcpno"], date=r["date"], pay=baht(r["pay"]), int=baht(r["int"]),
                             charge=baht(r["charge"]), payment=baht(r["payment"]), rate=c["rate"], s_flag=0))
    rcps.sort(key=lambda r: r["date"])
    write(FOLDER, OFFICE + "rec", SPECS["rec"], recs)
    write(FOLDER, OFFICE + "iss", SPECS["iss"], isss)
    write(FOLDER, OFFICE + "due", SPECS["due"], dues)
    write(FOLDER, OFFICE + "dus", SPECS["dus"], duss)
    write(FOLDER, OFFICE + "rcp", SPECS["rcp"], rcps)

    conditions = []
    for item, (number, order, start, end, rate) in enumerate(CONDITIONS, start=1):
        c = contracts[number - 1]
        conditions.append(dict(key_fields(c), rid="%s%02d%02d/%05d" % (OFFICE, buddhist_year(order) % 100,
                                                                         order.month, item),
                               mdate=order, item=1, cmdno="ตัวอย่าง %d/%d" % (item, buddhist_year(order)),
                               cmddate=order, startdate=start, enddate=end, types="5", rate=rate,
                               rate_o=c["rate"], amount="0.00"))
    write(FOLDER, OFFICE + "cnd", SPECS["cnd"], conditions)

    # Opening balances: the first contract's and the court-ordered debt of the court-order contract.
    court = [c for c in contracts if c["stu"] == 1][0]
    sets = []
    for c, (capital, interest, charge) in [(contracts[0], ("120000.00", "0.00", "0.00")), (court, COURT_OPENING)]:
        sets.append({"rid": c["rid"], "mdate": c["rentdate"], "mindex": c["mindex"], "projcode": c["project"][0],
                     "projname": c["project"][1], "rentno": c["rentno"], "firstname": c["member"][2],
                     "capital": capital, "interest": interest, "charge": charge, "pv_code": OFFICE})
    write(FOLDER, OFFICE + "set", SPECS["set"], sets)

    number, name, until = INVOICES
    batch, lines = letters(contracts, numbers, number, name, "ธันวาคม 2569 - มีนาคม 2570",
                           lambda c, now, coming: now["credit"] > 0 or (coming and coming[0][0] <= until))
    write(FOLDER, "loan_padv", SPECS["padv"], batch)
    write(FOLDER, "loan_adv", SPECS["adv"], lines)
    number, name = REMINDERS
    batch, lines = letters(contracts, numbers, number, name, "พฤศจิกายน 2569", lambda c, now, coming: now["credit"] > 0)
    write(FOLDER, "loan_padv1", SPECS["padv"], batch)
    write(FOLDER, "loan_adv1", SPECS["adv"], lines)

    write(LEDGERS, "loan_set0", SPECS["set0"],
          [{"mindex": court["mindex"], "rentno": court["rentno"], "date": court["rentdate"],
            "capital": COURT_OPENING[0], "interest": COURT_OPENING[1], "charge": COURT_OPENING[2]}])
    ledger_file("wexas_y", contracts, YEAR_RUN)
    ledger_file("wexas_m", contracts, MONTH_RUN)
    ledger_file("wexas", contracts, MONTH_RUN)
    # The day run keeps only the day's processing rows: the bank import reads its balances.
    day_rows = []
    for c in contracts:
        now = dict(ledger(c, *DAY_RUN, numbers)[0][-1])  # every contract is lent by the day run
        day_rows.append(dict(now, **{a: baht(now[a]) for a in LEDGER_AMOUNTS}))
    write(LEDGERS, "wexas_d", LEDGER, day_rows)
    bank_file(contracts, INVOICES[0])


if __name__ == "__main__":
    main()
