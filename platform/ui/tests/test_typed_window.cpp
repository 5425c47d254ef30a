// Windows that keep their class: read back from a plain QDialog without a cast.
#include "platform/ui/BaseWindow.h"
#include "platform/ui/TypedWindow.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace kiv::platform::ui;

namespace {

class Consulta : public BaseWindow {
public:
    int linha = 7;
};

class ConsultaEspecial : public Consulta {};

class Outra : public BaseWindow {};

} // namespace

TEST(TypedWindow, AWindowIsReadBackOnlyAsTheClassItWasMadeAs)
{
    auto consulta = makeWindow<Consulta>();
    const QDialog* dialogo = consulta.get();
    ASSERT_EQ(windowAs<Consulta>(dialogo), consulta.get());
    EXPECT_EQ(windowAs<Consulta>(dialogo)->linha, 7);
    EXPECT_EQ(windowAs<Outra>(dialogo), nullptr) << "another class";
    EXPECT_EQ(windowAs<BaseWindow>(dialogo), nullptr) << "only the class it was made as";

    // A window of a derived class is not its base's: the registry made it as the derived one.
    auto especial = makeWindow<ConsultaEspecial>();
    EXPECT_EQ(windowAs<Consulta>(especial.get()), nullptr);
    EXPECT_EQ(windowAs<ConsultaEspecial>(especial.get()), especial.get());

    Consulta avulsa;
    EXPECT_EQ(windowAs<Consulta>(&avulsa), nullptr) << "made without makeWindow";
    EXPECT_EQ(windowAs<Consulta>(nullptr), nullptr);
}

TEST(TypedWindow, AWindowGoneIsForgotten)
{
    auto consulta = makeWindow<Consulta>();
    const QDialog* endereco = consulta.get();
    consulta.reset();
    // Only the address is looked up, never the object behind it.
    EXPECT_EQ(windowAs<Consulta>(endereco), nullptr);
}
