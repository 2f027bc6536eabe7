#pragma once

class QCoreApplication;

namespace app {

// Installs the Thai texts of the Qt dialogs the program shows (print, page
// set-up, print preview, file choice, standard buttons), compiled into the
// program from translations/loan_th.ts. False when they could not be loaded.
bool installThaiTranslation(QCoreApplication& app);

} // namespace app
