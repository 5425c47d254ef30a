// The physical count of an incoming invoice's goods: counting by barcode or typed quantity,
// release with its stock posting or divergence, and putting the goods away.
#pragma once

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::purchasing::pedidos {

struct ItemConferencia {
    int id_nf_entrada_itens = 0;
    QString codigo;
    QString descricao;
    QString marca;
    QString unidade;
    QString cean;
    platform::Decimal qtd;    // counted
    platform::Decimal qtd_nf; // the invoice quantity in stock units
};

struct RegistroLog {
    QString tabela;
    QString descricao;
    QString motivo;
    QString tipo;
};

class ConferenciaNf {
public:
    using RegistraLog = std::function<void(const RegistroLog&)>;
    ConferenciaNf(platform::db::Connection& conexao, RegistraLog registraLog) : m_c(conexao), m_log(std::move(registraLog)) {}

    // The invoice's items by product code, with the counts stored so far.
    [[nodiscard]] QList<ItemConferencia> itens(int idNf);
    // The invoice row's version as the window reads it on "Abrir" (handed back to grava).
    [[nodiscard]] QString versao(int idNf);
    // One unit of the first item with exactly this barcode; false when none has it.
    [[nodiscard]] static bool leCodigo(QList<ItemConferencia>& itens, const QString& codigo);
    // Adds a typed partial count; "Quantidade inválida" when the count would fall below zero.
    [[nodiscard]] static std::optional<QString> somaParcial(ItemConferencia& item, const platform::Decimal& parcial);
    [[nodiscard]] static platform::Decimal total(const QList<ItemConferencia>& itens);

    struct Resultado {
        QString mensagem;
        bool liberada = false;
        bool divergente = false;
        bool falhou = false; // refused, or the release failed and was rolled back
        QString versao;      // the invoice's version for the next save; empty: reload the invoice
    };
    // In one transaction that reads the invoice under its lock: refused when it is no longer pending
    // (released or put away elsewhere) or changed since `versaoLida`; stores the counts (each a
    // count: not negative, four places); when finishing, also the responsible user and either the
    // release with its stock posting (in a savepoint: a failed posting keeps the counts) or the
    // divergence. The log row is written once that is kept.
    [[nodiscard]] Resultado grava(int idNf, const QList<ItemConferencia>& itens, bool finaliza, int idResponsavel,
                                  const QString& nomeResponsavel, int idUsuario, const QString& versaoLida = {});
    // A released invoice's goods put away, with a log row.
    [[nodiscard]] QString guarda(int idNf, int idGuardador, const QString& nomeGuardador);

private:
    platform::db::Connection& m_c;
    RegistraLog m_log;
};

} // namespace kiv::purchasing::pedidos
