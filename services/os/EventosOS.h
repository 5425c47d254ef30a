// The timed work events of one service line: which event may follow which, and that each lies after
// the one before it. Works on the line's events in memory; the order's save stores them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace kiv::services::os {

struct EventoOS {
    int idOsServico = 0;   // 0 while the line is not stored
    int itemOs = 0;
    QString evento;        // "INICIO", "PARADA", "REINICIO", "FINALIZADO"
    QDate data;
    QTime horas;
    friend bool operator==(const EventoOS&, const EventoOS&) = default;
};

// The names that may follow `ultimo` (empty: the line has none), and the one proposed.
[[nodiscard]] QStringList eventosSeguintes(const QString& ultimo);
[[nodiscard]] QString eventoProposto(const QString& ultimo);

// Whether an event of the whole list belongs to the line: by its id once stored, else by its item.
[[nodiscard]] bool doServico(const EventoOS& e, int idOsServico, int itemOs);

// The editing of one line's events, as the event window drives it.
class EdicaoEventos {
public:
    // `eventos`: the line's events in their order; `dataOs`: the order's opening date.
    EdicaoEventos(QList<EventoOS> eventos, int idOsServico, int itemOs, QDate dataOs);

    // "Novo": a new event after the last one, dated `agora`; the refusal when the line is finished.
    std::optional<QString> novo(const QDateTime& agora);
    // "Modificar": the last event in edit; the refusal when the line has none.
    std::optional<QString> modifica(const QDateTime& agora);
    // The checks of "Gravar" in their order, the first failing one's message.
    [[nodiscard]] std::optional<QString> confere(const QDate& data, const QTime& horas) const;
    // Leaving the date editor: every failing check's message, in order.
    [[nodiscard]] QStringList confereData(const QDate& data, const QTime& horas) const;
    // Leaving the time picker: the two checks of the time.
    [[nodiscard]] QStringList confereHora(const QDate& data, const QTime& horas) const;
    // "Gravar": the pending event with these values, checked; the message of the first failing check.
    std::optional<QString> grava(const QString& evento, const QDate& data, const QTime& horas);
    // "Cancelar": the pending change dropped.
    void cancela();
    // "Excluir": the last event removed.
    void exclui();

    [[nodiscard]] bool pendente() const { return m_pendente.has_value(); }
    // The names the event box offers while editing.
    [[nodiscard]] const QStringList& opcoes() const { return m_opcoes; }
    [[nodiscard]] const std::optional<EventoOS>& emEdicao() const { return m_pendente; }
    [[nodiscard]] const QList<EventoOS>& eventos() const { return m_eventos; }

private:
    QList<EventoOS> m_eventos;
    int m_idOsServico;
    int m_itemOs;
    QDate m_dataOs;
    std::optional<EventoOS> m_pendente;
    bool m_alterando = false;   // the pending event replaces the last one
    QStringList m_opcoes;
    QDate m_dataMinima;
    std::optional<QTime> m_horaMinima;
    QDateTime m_maximo;
};

} // namespace kiv::services::os
