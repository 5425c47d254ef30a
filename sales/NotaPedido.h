// The hand-off of a closed counter sale to its goods invoice: the checks, the earlier attempt,
// and the values of the new outgoing-invoice row.
#pragma once

#include "sales/Recebiveis.h"
#include "sales/SessaoPedido.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <optional>

namespace kiv::finance::liquidacao {
class LancamentosCaixa;
}

namespace kiv::sales {

struct NotaSaidaPedido {
    int id_nf_saida = 0;   // 0 until stored
    int num_pedido = 0;
    Decimal vfrete;
    int id_modalidade_pagamento = 0;
    int id_condicao_pagamento = 0;
    int id_transportadora = 0;
    int id_usuario = 0;
    QDate demi;
    QString tpnf = QStringLiteral("SAIDA");
    QString indpres = QStringLiteral("Operação presencial");
    QString modfrete;
    int qvol = 1;
    QString nvol = QStringLiteral("001/001");
    QString esp = QStringLiteral("CAIXA");
    QString marca;
    QString modelo = QStringLiteral("55");
    QString tipo_faturamento = QStringLiteral("CLIENTE");
    QString finnfe = QStringLiteral("NORMAL");
    QDate data_duplicata;
    QString natop;
    Decimal pesob;
    Decimal pesol;
    QString uf_veiculo;
    QString placa;
    QString infCpl;
    int id_mensagem_especial = 0;
};

struct PreparoNfe {
    Resultado recusa;                  // a refusal: stop
    bool abreNfSaida = false;          // the modality does not issue at the counter: the invoice screen
    std::optional<int> tentativa;      // an earlier attempt to offer for deletion
    NotaSaidaPedido nota;
};

// `hoje` is the server's date (shell::hoje_servidor), the clock the cash register is opened by; `marcaVolume`
// the volume brand setting.
[[nodiscard]] PreparoNfe preparaNfe(Connection& conn, int numPedido, int idUsuario, const QDate& hoje,
                                    const QString& marcaVolume);

// Deletes an abandoned attempt: its transmissions, items, payments, instalments, returns, order
// links and the invoice, in that order, in one transaction.
void apagaTentativaNfe(Connection& conn, int idNfSaida);

// An open cash register of the day, as the NF-e dialog lists it.
struct CaixaAberto {
    int id_caixa = 0;
    int num_caixa = 0;
    int id_usuario = 0;
    QString nome;
    QDate data;
};
[[nodiscard]] QList<CaixaAberto> caixasAbertos(Connection& conn, const QDate& hoje);

struct GeracaoNfe {
    Resultado recusa;          // nothing written
    bool autorizada = false;   // the boletos were printed: the dialog closes
};

// "Gerar" of the NF-e dialog: the cash entry when the company asks for one (through the cash
// register's `lancamentos`), the invoice row, its order link and items, the build, the
// transmission (its row through invoicing's record), and once authorised the boletos. A later
// call over the stored row writes no second link, items or transmission row. Errors of the
// boletos propagate; those printed before stay printed.
[[nodiscard]] GeracaoNfe geraNfePedido(Connection& conn, NotaSaidaPedido& nota, const std::optional<CaixaAberto>& caixa,
                                       finance::liquidacao::LancamentosCaixa* lancamentos, int idUsuario, const QTime& agora,
                                       FaturamentoPedidos& faturamento, EmissorBoletos& boletos);

// The access key of the order's authorised goods invoice, or none.
[[nodiscard]] std::optional<QString> chaveNotaAutorizada(Connection& conn, int numPedido);

// The fixed lists of the dialog.
[[nodiscard]] QStringList indicadoresPresenca();
[[nodiscard]] QStringList modalidadesFrete();
inline const QString semTransporte = QStringLiteral("Sem ocorrência de transporte");

} // namespace kiv::sales
