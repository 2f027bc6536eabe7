#include "deferments/screens/deferment_screens.h"
#include "deferments/screens/petition_screen.h"
#include "deferments/screens/request_screen.h"
#include "deferments_fixture.h"

#include <QApplication>

namespace {

class PetitionScreenTest : public DefermentsTest {};

TEST_F(PetitionScreenTest, Grab) {
  storePetition(QStringLiteral("12340506/00001"), QStringLiteral("0506/00001"));
  deferments::PetitionScreen screen(*context, deferments::dayRunner(), deferments::statusRunner());
  screen.resize(1366, 768);
  screen.show();
  QApplication::processEvents();
  screen.grab().save(QStringLiteral("/tmp/cns-petition.png"));
  deferments::RequestScreen r(*context);
  r.resize(1366, 768);
  r.show();
  QApplication::processEvents();
  r.grab().save(QStringLiteral("/tmp/cns-request1.png"));
}

} // namespace
