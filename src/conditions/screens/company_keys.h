#pragma once

class QWidget;

namespace conditions {

// From the first call on, for the rest of the program's run, F2 types
// "บริษัท", F3 "จำกัด", F4 "ห้างหุ้นส่วนจำกัด" and F5 "กรุงเทพมหานคร" at the
// cursor of the text box that receives the key, when that box takes typing.
void assignCompanyKeys();

} // namespace conditions
