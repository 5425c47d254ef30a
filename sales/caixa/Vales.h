// The voucher register's rules: new, edit, mark used by hand, soft delete, recover, reprint, search.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::caixa {

using platform::Decimal;
using platform::db::Connection;

inline constexpr const char* kProgramaVales = "F0300";

struct Vale {
    int numVale = 0;           // 0 for a new one
    int sequencia = 0;
    QString codigoSeguranca;
    Decimal valor;
    QDate data;
    int numPedidoUtilizado = 0;
    QDate dataUtilizado;
    QString obs;
    int numPedidoDevolucao = 0;
    QString tipo;
    QString deletado;
    // Shown in the list: the return's and the use's order totals, the return's customer and user.
    Decimal valorDevolucao;
    Decimal valorUtilizado;
    QString cliente;
    QString usuario;
};

[[nodiscard]] std::optional<Vale> leVale(Connection& conn, int numVale);

// A new voucher as "Novo" fills it: a random security code and the server's date.
[[nodiscard]] Vale novoVale(Connection& conn);

// "Já existe um vale criado para essa devolução" when another live voucher has that return and
// sequence; empty otherwise.
[[nodiscard]] QString confereDevolucao(Connection& conn, int numPedidoDevolucao, int sequencia, int numValeAtual);

enum class ModoVale { Insere, Edita, Liquida };
// The "Gravar" checks of the mode; empty when the voucher may be saved.
[[nodiscard]] QString confereVale(Connection& conn, const Vale& v, ModoVale modo);
// Saves after the checks; returns a refusal or empty, and the voucher's number in `v`.
[[nodiscard]] QString gravaVale(Connection& conn, Vale& v, ModoVale modo);

[[nodiscard]] QString podeModificar(const Vale& v);
[[nodiscard]] QString podeLiquidar(const Vale& v);
// Soft delete with a non-empty reason; the log record is the caller's.
[[nodiscard]] QString excluiVale(Connection& conn, int numVale, const QString& motivo);
// A used voucher becomes open again; a deleted one live again. The log record is the caller's.
[[nodiscard]] QString recuperaVale(Connection& conn, int numVale);
// "Imprimir": refused for a used voucher.
[[nodiscard]] QString podeReimprimir(const Vale& v);

enum class CampoPesquisa { NumPedido, NumVale, Valor, CodSeguranca, Data, Excluido };
struct PesquisaVale {
    CampoPesquisa campo = CampoPesquisa::NumVale;
    QString texto;
    int idCliente = 0;
};
// The vouchers found, newest first; in `erro` the refusal of a date that is not one, naming the "Data" field.
struct ResultadoPesquisaVale {
    QString erro;
    QList<Vale> vales;
};
[[nodiscard]] ResultadoPesquisaVale pesquisaVales(Connection& conn, const PesquisaVale& p);

// The redemption look-up: the open voucher of that number and code, or the refusal text.
struct ConsultaVale {
    QString erro;
    Vale vale;
};
[[nodiscard]] ConsultaVale consultaValeResgate(Connection& conn, const QString& numero, const QString& codigo);

} // namespace kiv::sales::caixa
