/*
 * Keeps the order in which a service line's work events may follow one another and edits the
 * line's list in memory. An edit starts with novo or modifica, which set the pending event, the
 * names allowed and the time bounds; grava checks against these and puts the event in the list,
 * while cancela drops it. The confere methods read the same bounds, so they mean something only
 * after an edit has started. Changes touch only the end of the list, which keeps earlier events in
 * place.
 */
#include "services/os/EventosOS.h"

namespace kiv::services::os {

namespace {

const QString kInicio = QStringLiteral("INICIO");
const QString kParada = QStringLiteral("PARADA");
const QString kReinicio = QStringLiteral("REINICIO");
const QString kFinalizado = QStringLiteral("FINALIZADO");

// One row of the table: after `ultimo` only `seguem` may come. `proposto` has to be among them, or
// grava would refuse the very name offered.
struct Seguinte {
    QString ultimo;
    QStringList seguem;
    QString proposto;
};

const QList<Seguinte>& sequencia()
{
    // A stopped line must restart before it can stop again or finish: INICIO, PARADA, REINICIO,
    // FINALIZADO is accepted, INICIO, PARADA, FINALIZADO is not. The empty name stands for a line
    // without events.
    static const QList<Seguinte> t {
        {QString(), {kInicio}, kInicio},
        {kInicio, {kParada, kFinalizado}, kParada},
        {kParada, {kReinicio}, kReinicio},
        {kReinicio, {kParada, kFinalizado}, kFinalizado},
        {kFinalizado, {}, QString()},
    };
    return t;
}

// The pointer leads into the static table and stays valid; null means a name the table lacks.
const Seguinte* linhaDe(const QString& ultimo)
{
    for (const auto& s : sequencia())
        if (s.ultimo == ultimo.trimmed())
            return &s;
    return nullptr;
}

// The upper bound: 120 months after the editing began.
constexpr int kMesesAdiante = 120;

} // namespace

QStringList eventosSeguintes(const QString& ultimo)
{
    const auto* s = linhaDe(ultimo);
    // An unknown name allows nothing to follow, just like FINALIZADO.
    return s ? s->seguem : QStringList();
}

QString eventoProposto(const QString& ultimo)
{
    const auto* s = linhaDe(ultimo);
    return s ? s->proposto : QString();
}

bool doServico(const EventoOS& e, int idOsServico, int itemOs)
{
    // Unstored lines all have id 0, so only the item tells them apart. The event's own id must be
    // 0 too, or a stored event with the same item number would match.
    return idOsServico != 0 ? e.idOsServico == idOsServico : (e.idOsServico == 0 && e.itemOs == itemOs);
}

EdicaoEventos::EdicaoEventos(QList<EventoOS> eventos, int idOsServico, int itemOs, QDate dataOs)
    : m_eventos(std::move(eventos)), m_idOsServico(idOsServico), m_itemOs(itemOs), m_dataOs(dataOs)
{
}

std::optional<QString> EdicaoEventos::novo(const QDateTime& agora)
{
    QString ultimo;
    if (!m_eventos.isEmpty()) {
        const EventoOS& u = m_eventos.last();
        m_dataMinima = u.data;
        m_horaMinima = u.horas;
        ultimo = u.evento.trimmed();
    } else {
        // The order has an opening date but no hour, so the first event is bounded by the day
        // alone.
        m_dataMinima = m_dataOs;
        m_horaMinima.reset();
    }
    m_maximo = agora.addMonths(kMesesAdiante);
    if (ultimo == kFinalizado)
        return QStringLiteral("Esse item já possue o evento finalizado, modifique ou exclua o último eventopara incluir outro evento");
    m_opcoes = eventosSeguintes(ultimo);
    // Only a proposal: the list stays as it is until grava accepts it.
    m_pendente = EventoOS {m_idOsServico, m_itemOs, eventoProposto(ultimo), agora.date(), agora.time()};
    m_alterando = false;
    return std::nullopt;
}

std::optional<QString> EdicaoEventos::modifica(const QDateTime& agora)
{
    if (m_eventos.isEmpty())
        return QStringLiteral("Esse item não tem nenhum evento relacionado, adicione um evento para poder modificar");
    const EventoOS& u = m_eventos.last();
    // The last event is the one being replaced, so the bounds and names come from the one before
    // it. With INICIO at 08:00 and PARADA at 10:00, editing the PARADA allows any time after 08:00
    // and the names PARADA or FINALIZADO.
    if (m_eventos.size() >= 2) {
        const EventoOS& antes = m_eventos.at(m_eventos.size() - 2);
        m_dataMinima = antes.data;
        m_horaMinima = antes.horas;
        m_opcoes = eventosSeguintes(antes.evento);
    } else {
        m_dataMinima = m_dataOs;
        m_horaMinima = u.horas.addSecs(-600);
        m_opcoes = QStringList {kInicio};
    }
    m_maximo = agora.addMonths(kMesesAdiante);
    m_pendente = u;
    m_alterando = true;
    return std::nullopt;
}

QStringList EdicaoEventos::confereData(const QDate& data, const QTime& horas) const
{
    QStringList r;
    // Without a valid opening date there is no lower limit for a first event.
    if (m_dataMinima.isValid() && data < m_dataMinima)
        r << QStringLiteral("A data desse evento não pode ser menor do que a data do evento anterior");
    if (data > m_maximo.date())
        r << QStringLiteral("A data desse evento não pode ser maior do que a data do evento seguinte");
    r << confereHora(data, horas);
    return r;
}

QStringList EdicaoEventos::confereHora(const QDate& data, const QTime& horas) const
{
    QStringList r;
    // Equal times are refused too: after an event at 10:00, 10:00 on the same day fails, while
    // 09:00 on the next day passes.
    if (m_horaMinima && data == m_dataMinima && horas <= *m_horaMinima)
        r << QStringLiteral("Datas iguais com hora menor ou igual ao evento anterior");
    if (data == m_maximo.date() && horas >= m_maximo.time())
        r << QStringLiteral("Datas iguais com hora maior ou igual ao evento seguinte");
    return r;
}

std::optional<QString> EdicaoEventos::confere(const QDate& data, const QTime& horas) const
{
    // Missing values are caught first, since the comparisons below need real dates and times.
    if (!data.isValid() || !horas.isValid())
        return QStringLiteral("A data desse evento não pode ser menor do que a data do evento anterior");
    const QStringList r = confereData(data, horas);
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

std::optional<QString> EdicaoEventos::grava(const QString& evento, const QDate& data, const QTime& horas)
{
    // Nothing is stored without a pending event, yet the result looks like success; callers can
    // ask pendente() beforehand.
    if (!m_pendente)
        return std::nullopt;
    if (!m_opcoes.contains(evento.trimmed()))
        return QStringLiteral("Evento \"%1\" não pode seguir o evento anterior").arg(evento.trimmed());
    if (auto m = confere(data, horas))
        return m;
    // Works on a copy, which keeps the line's ids. The refusals above leave the pending event open
    // for another try.
    EventoOS e = *m_pendente;
    e.evento = evento.trimmed();
    e.data = data;
    e.horas = horas;
    if (m_alterando)
        m_eventos.last() = e;
    else
        m_eventos.append(e);
    m_pendente.reset();
    m_alterando = false;
    return std::nullopt;
}

void EdicaoEventos::cancela()
{
    m_pendente.reset();
    m_alterando = false;
}

void EdicaoEventos::exclui()
{
    if (!m_eventos.isEmpty())
        m_eventos.removeLast();
    // A pending change was built on the event just removed, so it goes as well.
    m_pendente.reset();
    m_alterando = false;
}

} // namespace kiv::services::os
