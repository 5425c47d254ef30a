// The rows of a cash register (caixa and its payments, caixa_modalidades) are the cash register's to
// write. The areas below it that record an entry in a register (the settlement and the boleto returns
// here, the telephone register and the counter's invoice in sales, the NFC-e screen in invoicing) ask
// through this interface, which the cash register implements and the program hands down.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::liquidacao {

// One payment row of an entry; null values are stored as null.
struct PagamentoCaixa {
    QVariant idModalidade;
    QVariant valor;
    QVariant idPrazo;
    // Card payments at the point of sale.
    QVariant tefCnpj;
    QVariant tefBandeira;
    QVariant tefNsu;
    QVariant tefAutorizacao;
    QVariant tefComprovante;
    QVariant tefComprovanteCli;
};

// One entry of a register; what is left null is stored as null.
struct LancamentoCaixa {
    QString tipoRegistro;          // "VENDA", "RECEBIMENTO", "ABERTURA", "TAXA"
    QVariant operacao;             // "+" or "-"
    QVariant numCaixa;
    QVariant numPedido;
    QVariant idCliente;
    QVariant idContasReceber;
    QVariant data;
    bool dataDoServidor = false;   // the server's date instead of `data`
    QVariant hora;                 // "HH:mm:ss"
    bool horaDoServidor = false;   // the server's local time instead of `hora`
    QVariant horaAbertura;
    QVariant idUsuario;
    QVariant total;
    QVariant totalRecebido;
    QVariant troco;
    QVariant idModalidadeTroco;
    QVariant obs;
    QList<PagamentoCaixa> pagamentos;
};

class LancamentosCaixa {
public:
    virtual ~LancamentosCaixa() = default;
    // Writes the entry, then its payment rows, in the caller's transaction; returns its id_caixa.
    virtual int lanca(platform::db::Connection& conn, const LancamentoCaixa& l) = 0;
    // One more payment row of an entry.
    virtual void lancaPagamento(platform::db::Connection& conn, int idCaixa, const PagamentoCaixa& p) = 0;
    // The change given on an entry, once it is known.
    virtual void gravaTroco(platform::db::Connection& conn, int idCaixa, const QVariant& troco,
                            const QVariant& idModalidadeTroco) = 0;
    // Stamps the closing time of a register's opening entry with the server's local time.
    virtual void fecha(platform::db::Connection& conn, int idCaixa) = 0;
    // Removes an entry and its payment rows.
    virtual void apaga(platform::db::Connection& conn, int idCaixa) = 0;
    // Removes the entries of an order, with their payment rows; with `dia`, only those of that day and user.
    virtual void apagaDoPedido(platform::db::Connection& conn, int numPedido, const std::optional<QDate>& dia,
                               int idUsuario) = 0;
};

} // namespace kiv::finance::liquidacao
