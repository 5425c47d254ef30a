// The work events of a service line: which event may follow which, and the bounds of date and time.
#include "services/os/EventosOS.h"

#include <gtest/gtest.h>

using kiv::services::os::EdicaoEventos;
using kiv::services::os::EventoOS;

namespace {

// The clock handed to novo and modifica in place of the real one, so the upper bound stays put.
// That bound is this moment plus 120 months and is exclusive: on the last day 09:40 is accepted,
// 09:41 is refused, and the day after is refused by its date. Changing this value moves those
// three cases.
const QDateTime kAgora(QDate(2025, 3, 3), QTime(9, 41));
// The lower bound while a line has no earlier event. A date one day before it is refused with the
// same text as a date before the previous event.
const QDate kDataOs(2025, 3, 1);

// The events carry 7 and 1, the same pair the tests pass to EdicaoEventos, so they belong to the
// line being edited.
EventoOS ev(const char* nome, QDate data, QTime hora) { return {7, 1, QString::fromLatin1(nome), data, hora}; }

// One action on a line with the given events.
struct Caso {
    const char* nome;
    // In order of occurrence: Novo is checked against the last one, and Modifica replaces the last
    // one.
    QList<EventoOS> antes;
    enum Acao { Novo, Modifica } acao;
    // When this is set the test stops after the refusal, so the fields below are not read.
    const char* recusa;          // the refusal of Novo/Modifica, or nullptr
    // Compared as a list, so the order of the names counts too.
    QStringList opcoes;          // the names offered
    // nullptr only in rows that are refused before anything is typed.
    const char* evento;          // what is typed
    QDate data;
    QTime hora;
    const char* recusaGravar;    // the first failing check of Gravar, or nullptr
};

// One day after the order's date and one before kAgora, so events on this day stay inside the
// outer bounds and the rows test their order and hour.
const QDate d1(2025, 3, 2);

// On equal dates the hour must be strictly later: after 08:00, 08:00 is refused and 08:01 passes.
// A sole event being modified may go back less than ten minutes from its own time: from 08:00,
// 07:51 passes and 07:50 does not. With two events the last is measured against the one before it,
// so PARADA at 09:00 may become FINALIZADO at 08:30.
const Caso kCasos[] = {
    {"sem eventos: Novo propõe INICIO", {}, Caso::Novo, nullptr, {"INICIO"}, "INICIO", d1, QTime(8, 0), nullptr},
    {"sem eventos: antes da data da OS", {}, Caso::Novo, nullptr, {"INICIO"}, "INICIO", QDate(2025, 2, 28), QTime(8, 0),
     "A data desse evento não pode ser menor do que a data do evento anterior"},
    {"sem eventos: Modificar recusa", {}, Caso::Modifica,
     "Esse item não tem nenhum evento relacionado, adicione um evento para poder modificar", {}, nullptr, {}, {}, nullptr},
    {"depois de INICIO", {ev("INICIO", d1, QTime(8, 0))}, Caso::Novo, nullptr, {"PARADA", "FINALIZADO"}, "PARADA", d1,
     QTime(8, 1), nullptr},
    {"mesma data e mesma hora", {ev("INICIO", d1, QTime(8, 0))}, Caso::Novo, nullptr, {"PARADA", "FINALIZADO"}, "PARADA", d1,
     QTime(8, 0), "Datas iguais com hora menor ou igual ao evento anterior"},
    {"depois de PARADA só REINICIO", {ev("INICIO", d1, QTime(8, 0)), ev("PARADA", d1, QTime(9, 0))}, Caso::Novo, nullptr,
     {"REINICIO"}, "FINALIZADO", d1, QTime(10, 0), "Evento \"FINALIZADO\" não pode seguir o evento anterior"},
    {"depois de REINICIO", {ev("INICIO", d1, QTime(8, 0)), ev("PARADA", d1, QTime(9, 0)), ev("REINICIO", d1, QTime(9, 30))},
     Caso::Novo, nullptr, {"PARADA", "FINALIZADO"}, "FINALIZADO", QDate(2025, 3, 3), QTime(9, 0), nullptr},
    {"depois de FINALIZADO nada", {ev("INICIO", d1, QTime(8, 0)), ev("FINALIZADO", d1, QTime(9, 0))}, Caso::Novo,
     "Esse item já possue o evento finalizado, modifique ou exclua o último eventopara incluir outro evento", {}, nullptr, {},
     {}, nullptr},
    {"mais de 120 meses adiante", {}, Caso::Novo, nullptr, {"INICIO"}, "INICIO", QDate(2035, 3, 4), QTime(8, 0),
     "A data desse evento não pode ser maior do que a data do evento seguinte"},
    {"no limite de 120 meses, hora depois de agora", {}, Caso::Novo, nullptr, {"INICIO"}, "INICIO", QDate(2035, 3, 3),
     QTime(9, 41), "Datas iguais com hora maior ou igual ao evento seguinte"},
    {"no limite de 120 meses, hora antes", {}, Caso::Novo, nullptr, {"INICIO"}, "INICIO", QDate(2035, 3, 3), QTime(9, 40),
     nullptr},
    // The only event: the order's date is the lower bound, and ten minutes before its own time.
    {"único evento: antes da OS", {ev("INICIO", kDataOs, QTime(8, 0))}, Caso::Modifica, nullptr, {"INICIO"}, "INICIO",
     QDate(2025, 2, 28), QTime(8, 0), "A data desse evento não pode ser menor do que a data do evento anterior"},
    {"único evento: dez minutos antes", {ev("INICIO", kDataOs, QTime(8, 0))}, Caso::Modifica, nullptr, {"INICIO"}, "INICIO",
     kDataOs, QTime(7, 50), "Datas iguais com hora menor ou igual ao evento anterior"},
    {"único evento: nove minutos antes", {ev("INICIO", kDataOs, QTime(8, 0))}, Caso::Modifica, nullptr, {"INICIO"}, "INICIO",
     kDataOs, QTime(7, 51), nullptr},
    {"último de dois: segue o anterior", {ev("INICIO", d1, QTime(8, 0)), ev("PARADA", d1, QTime(9, 0))}, Caso::Modifica,
     nullptr, {"PARADA", "FINALIZADO"}, "FINALIZADO", d1, QTime(8, 30), nullptr},
};

TEST(EventosOS, SequenciaELimites)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        // A new object for each row, so an edit left pending by a refused save cannot reach the
        // next row.
        EdicaoEventos e(c.antes, 7, 1, kDataOs);
        const auto r = c.acao == Caso::Novo ? e.novo(kAgora) : e.modifica(kAgora);
        if (c.recusa) {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(*r, QString::fromUtf8(c.recusa));
            // A refusal to open leaves nothing in edit, unlike a refusal to save further down,
            // which keeps the edit pending.
            EXPECT_FALSE(e.pendente());
            EXPECT_EQ(e.eventos(), c.antes);
            continue;
        }
        // The streamed text is evaluated only when the assertion fails, so the empty optional is
        // not dereferenced on success.
        ASSERT_FALSE(r.has_value()) << r->toStdString();
        EXPECT_EQ(e.opcoes(), c.opcoes);
        const auto g = e.grava(QString::fromLatin1(c.evento), c.data, c.hora);
        if (c.recusaGravar) {
            ASSERT_TRUE(g.has_value());
            EXPECT_EQ(*g, QString::fromUtf8(c.recusaGravar));
            EXPECT_TRUE(e.pendente()) << "the event stays in edit to be corrected";
            EXPECT_EQ(e.eventos(), c.antes);
            continue;
        }
        ASSERT_FALSE(g.has_value()) << g->toStdString();
        // The expected list is built from the old one: Novo adds at the end, Modifica overwrites
        // the last, and the other events must come out unchanged.
        QList<EventoOS> depois = c.antes;
        const EventoOS novo {7, 1, QString::fromLatin1(c.evento), c.data, c.hora};
        if (c.acao == Caso::Novo)
            depois.append(novo);
        else
            depois.last() = novo;
        EXPECT_EQ(e.eventos(), depois);
    }
}

TEST(EventosOS, NovoPropoeEExcluirLiberaONovo)
{
    EdicaoEventos e({ev("INICIO", QDate(2025, 3, 2), QTime(8, 0)), ev("FINALIZADO", QDate(2025, 3, 2), QTime(9, 0))}, 7, 1, kDataOs);
    ASSERT_TRUE(e.novo(kAgora).has_value());
    // Removes FINALIZADO, the last event. INICIO alone is left, so novo is allowed again.
    e.exclui();
    ASSERT_FALSE(e.novo(kAgora).has_value());
    // The proposal is the first name offered after INICIO, with date and time taken from the clock
    // passed in.
    EXPECT_EQ(e.emEdicao()->evento, QStringLiteral("PARADA"));
    EXPECT_EQ(e.emEdicao()->data, kAgora.date());
    EXPECT_EQ(e.emEdicao()->horas, kAgora.time());
    e.cancela();
    EXPECT_FALSE(e.pendente());
    EXPECT_EQ(e.eventos().size(), 1);
    // Leaving the date editor shows every failing check.
    ASSERT_FALSE(e.novo(kAgora).has_value());
    EXPECT_EQ(e.confereData(QDate(2025, 3, 2), QTime(8, 0)),
              QStringList {QStringLiteral("Datas iguais com hora menor ou igual ao evento anterior")});
    // One day earlier than INICIO at the same hour gives a single message: the hour is compared
    // only when the dates are equal, so it adds no second one.
    EXPECT_EQ(e.confereData(QDate(2025, 3, 1), QTime(8, 0)).size(), 1);
}

TEST(EventosOS, EventoDaLinhaPorIdOuPorItem)
{
    // With a nonzero id the id alone decides: item 1 matches although item 2 is asked for, and
    // below an equal item does not help when 8 meets 7. With id 0 the item decides.
    EXPECT_TRUE(kiv::services::os::doServico({7, 1, {}, {}, {}}, 7, 2));
    EXPECT_FALSE(kiv::services::os::doServico({8, 1, {}, {}, {}}, 7, 1));
    EXPECT_TRUE(kiv::services::os::doServico({0, 2, {}, {}, {}}, 0, 2));
    EXPECT_FALSE(kiv::services::os::doServico({7, 2, {}, {}, {}}, 0, 2)) << "a stored event is not an unsaved line's";
}

} // namespace
