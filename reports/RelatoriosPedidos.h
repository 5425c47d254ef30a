// The orders and returns reports: filters in, the rows and texts of the layout out. Every filter
// value is bound; the order lists offer fixed items mapped to columns here.
#pragma once

#include "finance/relatorios/RelatoriosFinanceiros.h"

#include <QDate>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::reports {

using finance::relatorios::DadosRelatorio;
using finance::relatorios::Sentenca;

// A report ready for its layout: the rows, texts and hidden objects, and where the layout is.
struct Relatorio {
    DadosRelatorio dados;
    QString area;       // relatorios/personalizados/<modelo>.fr3 first, else relatorios/<area>/<modelo>.fr3
    QString embutido;   // a layout inside the program (no customised copy); empty: a file beside it
    QString personalizado;   // the customised copy's name, where it is not the standard's
    QString xml;        // a layout the report draws itself (a table with a column per month); first when set
    bool tituloLargo = false;   // memo12 widens to the whole title
};

// --- orders ---
struct FiltroPedidos {
    QString tipo = QStringLiteral("NORMAL");          // "RESUMIDO", "SINTETICO"
    QString ordem = QStringLiteral("NUM_PEDIDO");     // "DATA_PEDIDO", "VENDEDOR", "REPRESENTANTE", "CLIENTE"
    QString situacao = QStringLiteral("ATENDIDO");    // "TODOS": served or not served, never recovered or deleted
    QString tipoVenda = QStringLiteral("TODOS");
    QString origem = QStringLiteral("TODOS");
    bool porData = false;
    QDate inicio, fim;
    bool naoFaturados = false;
    bool naoMostrarValores = false;
    QString numPedido;   // digits; empty: any
    int cliente = -1, vendedor = -1, representante = -1, marca = -1;
    QString fantasia;
};
[[nodiscard]] Relatorio relatorioPedidos(platform::db::Connection& conn, const FiltroPedidos& f);
[[nodiscard]] QString tituloPedidos(const FiltroPedidos& f);

// --- returns ---
struct FiltroDevolucao {
    QDate inicio, fim;
    QString produto;   // exact description; empty: any
    int cliente = -1, modalidade = -1, vendedor = -1, motivo = -1, responsavel = -1, marca = -1;
    QString ordem = QStringLiteral("NUM_PEDIDO");   // "DATA", "VENDEDOR", "CLIENTE", "MARCA"
    QString mascaraQtd;                             // the company's quantity mask
    QString fantasia;
};
[[nodiscard]] Relatorio relatorioDevolucao(platform::db::Connection& conn, const FiltroDevolucao& f);
// "#####0.000" → "#,##0.000" … "#####0" → "#,##0"; any other mask two places.
[[nodiscard]] QString formatoQuantidade(const QString& mascara);

} // namespace kiv::reports
