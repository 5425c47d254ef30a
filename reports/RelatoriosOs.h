// The service-order reports: the fourteen windows' filters in, the rows, texts and layout out.
// Every filter value is bound; the status and layout lists are fixed items checked here.
#pragma once

#include "reports/RelatoriosPedidos.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::reports {

enum class RelatorioOs {
    Geradas,          // TfrmRel_OS
    Abertas,          // TfrmRel_OS_Abertas
    Fechadas,         // TfrmRel_OS_Fechadas
    Horas,            // TfrmRel_os_horas
    HorasDia,         // TfrmRel_OS_Total_Horas_Dia
    Clientes,         // TfrmRel_OS_Clientes
    Placas,           // TfrmRel_OS_Placas
    ResumoServicos,   // TfrmRel_Resumo_Servicos
    Tecnicos,         // TfrmRel_OS_Tecnicos
    NaoFaturadas,     // TfrmRel_OS_Nao_Faturadas
    PrevisaoEntrega,  // TfrmRel_OS_Previsao_Entrega
    Compras,          // TfrmRel_OS_Compras_por_OS
    Rentabilidade,    // TfrmRel_OS_Rentabilidade
    ServicosGrupo,    // TfrmRel_OS_Servicos_por_Grupo
};

// What a window shows and runs: its class, caption, layouts, the period's date choice and lists.
struct DefinicaoOs {
    RelatorioOs tipo;
    const char* classe;
    const char* objeto;
    QString legenda;        // window caption
    QString titulo;         // title text before the period
    QStringList layouts;    // "Tipo do Layout"; empty: one layout
    bool escolheData;       // "Abertura OS" / "Fechamento OS"
    QStringList status;     // "Status da OS" (with the date choice: the opening list); empty: none
    bool aguarde;           // the busy window
    QString falha;          // the failure message; empty: the program's error handler
    bool cliente, vendedor, eventos, consumo;
};
[[nodiscard]] const QList<DefinicaoOs>& definicoesOs();
[[nodiscard]] const DefinicaoOs& definicaoOs(RelatorioOs tipo);
[[nodiscard]] QStringList statusCompleto();
[[nodiscard]] QStringList statusFechamento();
// The window's status list for the date chosen; empty: the window has none.
[[nodiscard]] QStringList statusOs(const DefinicaoOs& d, bool fechamento);

struct FiltroOs {
    QDate inicio, fim;
    bool fechamento = false;               // the period on the closing date
    QString status = QStringLiteral("TODOS");
    QString cliente, vendedor;             // names; empty: any
    QString layout;                        // an item of the window's layouts; empty: the first
    bool eventos = true;                   // "Imp. Eventos"
    bool consumo = true;                   // "Materiais de Consumo"
    QString placa;                         // TfrmRel_OS_Placas
    int servico = -1;                      // TfrmRel_Resumo_Servicos: the service's code
    QString servicoDescricao, tecnico;     // TfrmRel_OS_Tecnicos
    QString grupo;                         // TfrmRel_OS_Servicos_por_Grupo
    QString margem = QStringLiteral("100"); // TfrmRel_OS_Rentabilidade
    QString fantasia;
};

// The report; `aviso` holds the window's message instead when a value it needs was not chosen
// ("Escolha um cliente para gerar o relatório", …).
struct ResultadoOs {
    Relatorio relatorio;
    QString aviso;
};
[[nodiscard]] ResultadoOs relatorioOs(platform::db::Connection& conn, RelatorioOs tipo, const FiltroOs& f);

// m minutes as "h horas m minutos".
[[nodiscard]] QString horasMinutos(qint64 minutos);

} // namespace kiv::reports
