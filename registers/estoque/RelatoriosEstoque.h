// The stock reports' datasets: the rows each report hands its layout under its dataset name,
// the texts it writes into named objects and the display formats it sets.
#pragma once

#include "registers/estoque/EstoqueComum.h"

#include <QDate>
#include <QHash>
#include <memory>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::report {
class MemoryDataSource;
}

namespace kiv::registers::estoque {

struct EmpresaRelatorio {
    QString fantasia;
    QString mascaraQtd;
    QString mascaraValor;
};
[[nodiscard]] EmpresaRelatorio leEmpresaRelatorio(kiv::platform::db::Connection& conn);

struct DadosRelatorio {
    QString modelo;                 // layout file name (".fr3")
    QString alias;                  // dataset name the layout reads
    std::shared_ptr<kiv::platform::report::MemoryDataSource> dados;
    QHash<QString, QString> textos;     // object → text
    QHash<QString, QString> formatos;   // object → display format
    QHash<QString, bool> visiveis;      // object → shown
};

// The report display format for a company mask: "%2.3n" to "%2.0n" for the four known masks
// ("###,##0.000"…, or "#####0.000"… for the simple and negative lists); empty for any other.
[[nodiscard]] QString formatoMascara(const QString& mascara, bool semMilhar = false);
// The layout format "%2.Nn" as a display pattern of the report layer ("#,##0.00").
[[nodiscard]] QString padraoDeFormato(const QString& formato);

// Group names of the chosen levels ("" for a level not chosen).
struct GruposEscolhidos {
    FiltroGrupos codigos;
    QString nome1, nome2, nome3;
};
// "Nivel grupo 1: X  -  Nivel grupo 2: Y  -  Nivel grupo 3: Z", each part only when chosen;
// `separador` is "  -  " (most reports) or " - " (the movement card).
[[nodiscard]] QString rotuloGrupos(const GruposEscolhidos& g, const QString& separador = QStringLiteral("  -  "));
[[nodiscard]] GruposEscolhidos nomesGrupos(kiv::platform::db::Connection& conn, const FiltroGrupos& g);

// The layout file of a kind: the customised copy in relatorios/personalizados when present, else
// the standard one in relatorios/estoque, both under `pastaPrograma`. Throws ReportError when neither exists.
[[nodiscard]] QString localizaModelo(const QString& pastaPrograma, const QString& arquivo);

// --- physical-financial position ---
enum class TipoPosicao { PosicaoFisicaFinanceira, LevantamentoFisico, ListarPorGrupos };
struct FiltroPosicao {
    TipoPosicao tipo = TipoPosicao::PosicaoFisicaFinanceira;
    FiltroGrupos grupos;
    int marca = 0;
    QString descricao;
    bool inicia = false;
    QString ordem = QStringLiteral("CODIGO");        // "DESCRICAO", "LOCAL"
    QString mostrar = QStringLiteral("TODOS");       // "COM ESTOQUE", "SEM ESTOQUE"
    QString codigoUsado = QStringLiteral("INTERNO"); // "FORNECEDOR"
    QString localEstoque = QStringLiteral("TODOS");
    QString disposicao;
};
[[nodiscard]] DadosRelatorio relatorioPosicao(kiv::platform::db::Connection& conn, const FiltroPosicao& f,
                                              const EmpresaRelatorio& empresa);

// --- movement card ---
struct FiltroFicha {
    QString codigoProduto;   // exact; empty: all
    FiltroGrupos grupos;
    bool porData = false;
    QDate inicio, fim;
};
[[nodiscard]] DadosRelatorio relatorioFichaMovimento(kiv::platform::db::Connection& conn, const FiltroFicha& f,
                                                     const EmpresaRelatorio& empresa);

// --- stock state lists ---
struct FiltroEstoqueSimples {
    QString codigoInicial, codigoFinal;
    int marca = 0;
    FiltroGrupos grupos;
    QString ordem = QStringLiteral("CODIGO");   // "DESCRICAO", "LOCAL"
};
[[nodiscard]] DadosRelatorio relatorioEstoqueSimples(kiv::platform::db::Connection& conn, const FiltroEstoqueSimples& f,
                                                     const EmpresaRelatorio& empresa);

struct FiltroEstoqueNegativo {
    bool porPeriodo = false;        // chk1
    QDate inicio, fim;
    bool ultimoMovimento = false;   // chk2
    QString situacao = QStringLiteral("AMBOS");   // "NEGATIVO", "ZERADO"
    QString ordem = QStringLiteral("CÓDIGO");     // "DESCRIÇÃO"
    int marca = 0;
};
[[nodiscard]] DadosRelatorio relatorioEstoqueNegativo(kiv::platform::db::Connection& conn, const FiltroEstoqueNegativo& f,
                                                      const EmpresaRelatorio& empresa);

struct FiltroEstoqueMinimo {
    QString movimento;   // "", "COM MOVIMENTO", "SEM MOVIMENTO"
    QDate inicio, fim;
    int marca = 0;
    int fornecedor = 0;
    bool abaixoMinimo = false;   // cbb1 "SIM"
    GruposEscolhidos grupos;
};
[[nodiscard]] DadosRelatorio relatorioEstoqueMinimo(kiv::platform::db::Connection& conn, const FiltroEstoqueMinimo& f,
                                                    const EmpresaRelatorio& empresa);

// --- movement reports ---
// `agora` is the workstation's clock; the cut-off is N × 24 hours before it.
[[nodiscard]] DadosRelatorio relatorioSemMovimento(kiv::platform::db::Connection& conn, const QString& dias,
                                                   const GruposEscolhidos& grupos, const QDateTime& agora,
                                                   const EmpresaRelatorio& empresa);
struct FiltroMovimentoGrupo {
    QString codigoDe, codigoAte;
    int idProduto = 0;
    bool porData = true;
    QDate inicio, fim;
};
[[nodiscard]] DadosRelatorio relatorioMovimentoGrupo(kiv::platform::db::Connection& conn, const FiltroMovimentoGrupo& f,
                                                     const EmpresaRelatorio& empresa);
[[nodiscard]] DadosRelatorio relatorioMovimentoCfop(kiv::platform::db::Connection& conn, const QDate& inicio,
                                                    const QDate& fim, const EmpresaRelatorio& empresa);
[[nodiscard]] DadosRelatorio relatorioMovimentoCst(kiv::platform::db::Connection& conn, const QDate& inicio,
                                                   const QDate& fim, const EmpresaRelatorio& empresa);

// --- valuation ---
struct AvaliacaoEstoque {
    bool vazio = true;   // no matching stock row: the sums are empty
    Decimal estoque, precoCusto, custoMedio, precoVarejo, precoAtacado;
};
[[nodiscard]] AvaliacaoEstoque avaliaEstoque(kiv::platform::db::Connection& conn, const FiltroGrupos& grupos, int marca,
                                             int fornecedor);

} // namespace kiv::registers::estoque
