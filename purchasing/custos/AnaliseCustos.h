// Cost analysis of an incoming invoice: loading its items with their new unit cost and the
// proposed prices of the three price lists, the grid's recomputations, and the save that writes
// what the user accepted to the stock rows, row by row.
#pragma once

#include "platform/decimal/Decimal.h"
#include "purchasing/CustoUnitario.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QList>
#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::custos {

using platform::Decimal;

enum class Lista { Varejo, Atacado, Site };

// One price list of a grid row.
struct ListaPreco {
    Decimal markup;
    Decimal markupCarga;      // the markup "Buscar" put in the row
    Decimal precoAtual;       // the stock row's price
    Decimal sugerido;
    Decimal desconto;
    Decimal descontoCarga;
    Decimal liquido;          // price after the discount
    Decimal markupLiquido;    // markup after the discount
};

struct LinhaAnalise {
    int item = 0;
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigo;
    QString descricao;
    QString marca;
    Decimal qtde;
    Decimal estoque;
    Decimal precoUnitario;
    Decimal custoMedio;
    Decimal custoAtual;
    Decimal custoNovo;
    ListaPreco varejo, atacado, site;
    Decimal frete, seguro, despesasAcessorias, substTributaria, ipi;
    QString precosLidos;   // the stock row's prices, markups and discounts as "Buscar" read them

    [[nodiscard]] ListaPreco& lista(Lista l) { return l == Lista::Varejo ? varejo : l == Lista::Atacado ? atacado : site; }
    [[nodiscard]] const ListaPreco& lista(Lista l) const
    {
        return l == Lista::Varejo ? varejo : l == Lista::Atacado ? atacado : site;
    }
};

// The company's settings the analysis reads.
struct RegrasAnalise {
    RegrasCusto custo;
    bool varejoDefinido = false;    // MARKUP_VAREJO "DEFINIDO"
    bool atacadoDefinido = false;   // MARKUP_ATACADO
    bool siteDefinido = false;      // markup_site
};
[[nodiscard]] RegrasAnalise regrasDaEmpresa(platform::db::Connection& conn);

struct BuscaAnalise {
    QString numero;
    int fornecedor = 0;
    QDate data;
};

struct AnaliseCarregada {
    // A message that stops the load (plain box unless `alerta`); empty when loaded.
    QString erro;
    bool alerta = false;
    int idNfEntrada = 0;
    bool jaAnalisada = false;      // "Este documento já foi atualizado ..." and read-only
    QList<LinhaAnalise> linhas;
};

// "Buscar", steps 1 to 5. An item already saved by an earlier run of this invoice's analysis
// that did not finish starts from the cost and average cost stored before that run changed them.
[[nodiscard]] AnaliseCarregada buscaAnalise(platform::db::Connection& conn, const BuscaAnalise& busca,
                                            const RegrasAnalise& regras);

// The grid's recomputations of one price list, once per edit.
void editaMarkup(LinhaAnalise& l, Lista lista, const Decimal& markup);
// False (and the row unchanged) when the new cost is 0: the markup cannot be had.
[[nodiscard]] bool editaSugerido(LinhaAnalise& l, Lista lista, const Decimal& sugerido);
void editaDesconto(LinhaAnalise& l, Lista lista, const Decimal& desconto);
void editaLiquido(LinhaAnalise& l, Lista lista, const Decimal& liquido);
// "Recalc. markup": every list's markup from its suggested price, then its prices after discount.
void recalculaMarkups(QList<LinhaAnalise>& linhas);

struct GravacaoAnalise {
    int idNfEntrada = 0;
    QString numero;
    int fornecedor = 0;
    QString usuario;           // qryLogin's NOME
    QDateTime agora;           // the workstation's clock, for the log rows
};

struct ResultadoGravacao {
    bool ok = false;
    bool cancelada = false;    // the user said Cancel to a row with every markup at 0
    int linhasGravadas = 0;
    QString erro;              // "Erro ao salvar, motivo: " + the reason
};

// "&Atualizar": rows with all markups at 0 ask `continua` first (false ends with nothing written),
// and every value is bounded (nothing written when one is not); then each row in a transaction of
// its own on `conn` that reads the stock row under its lock and refuses a row changed elsewhere
// since "Buscar" (shell::kRegistroAlterado) or an invoice analysed meanwhile; its log rows through
// `logs` (the second connection) once the row is kept. On an error the row is rolled back and the
// save ends there, the invoice unmarked.
// `marcaNota` marks the invoice analysed (the window's record when it shows it); unset, the
// invoice row is updated here.
[[nodiscard]] ResultadoGravacao gravaAnalise(platform::db::Connection& conn, platform::db::Connection& logs,
                                             const GravacaoAnalise& g, const QList<LinhaAnalise>& linhas,
                                             const std::function<bool(const LinhaAnalise&)>& continua,
                                             const std::function<void(const QDate&, const QTime&)>& marcaNota = {});

inline const QString kPreenchaCampos = QStringLiteral("Preencha todos os campos");
inline const QString kDocumentoNaoEncontrado = QStringLiteral("Documento não encontrado");
inline const QString kJaAtualizado = QStringLiteral("Este documento já foi atualizado e não pode mais ser alterado");
inline const QString kNaoVinculado = QStringLiteral("Produto não vinculado ao KIV, verifique na NF");

// The incoming invoice marked as analysed, with the analysis's date and time.
void marcaAnaliseNota(platform::db::Connection& conn, int idNfEntrada, const QDate& data, const QTime& hora);

} // namespace kiv::purchasing::custos
