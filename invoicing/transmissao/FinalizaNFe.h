// After an NF-e's authorisation (finaliza_nfe_autorizada): the invoice's instalments become its titles to receive,
// boletos are issued on request and the documents go by e-mail to the customer's (or supplier's) contacts.
#pragma once

#include "invoicing/transmissao/EmissorDFe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

// The finance area's boleto services for one title at a time.
class BoletosNota {
public:
    virtual ~BoletosNota() = default;
    // configura_boleto: prepares the boleto component for the bank row.
    virtual void configuraBoleto(int idBanco) = 0;
    // gera_boleto (registration online where the bank offers it).
    virtual void geraBoleto(int idContasReceber) = 0;
    // Writes the boletos built so far to `arquivo` as PDF; with `mostrar` they are also previewed and printed.
    virtual void gravaPDF(const QString& arquivo, bool mostrar) = 0;
};

struct ConfiguracaoFinaliza {
    QString bancoPadrao;   // BANCO_PADRAO
    QString caminhoDfe;    // ends with a path separator
    QString emailCopia;    // EMAILCOPIA
    QString smtp;          // SMTP
};

struct InteracaoFinaliza {
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    std::function<void(const QString& texto)> mensagem;
    // A warning question with Yes and No: true for Yes.
    std::function<bool(const QString& titulo, const QString& texto)> pergunta;
    // TfrmConsulta_Banco: the picked `banco`, none for Cancel.
    std::function<std::optional<QString>()> escolheBanco;
    // The contact windows, opened when a customer or supplier has no contact, so one can be registered.
    std::function<void(int idCliente)> contatosCliente;
    std::function<void(int idFornecedor)> contatosFornecedor;
};

class FinalizaNFe {
public:
    FinalizaNFe(platform::db::Connection& conn, EmissorDFe& emissor, BoletosNota* boletos, ConfiguracaoFinaliza config,
                InteracaoFinaliza interacao);

    void finaliza_nfe_autorizada(int idNfSaida, const QString& cobranca);

    // What the last run decided, for the caller's own lists.
    [[nodiscard]] const QStringList& anexos() const { return m_anexos; }

private:
    void criaTitulos(int idNfSaida, const QString& nnf, int numPedido);
    [[nodiscard]] bool titulosDaNota(int idNfSaida);
    // False when the routine must end (the bank was refused).
    [[nodiscard]] bool emiteBoletos(int idNfSaida, const QString& nnf, const QString& cobranca, bool& bancoEscolhido);
    void numeraTitulo(int idContasReceber, int idBanco);
    void enviaEmail(const QString& nnf, const QString& tipoFaturamento, int numPedido, int numPedidoDevolucao,
                    bool comBoletos);

    platform::db::Connection& m_conn;
    EmissorDFe& m_emissor;
    BoletosNota* m_boletos = nullptr;
    ConfiguracaoFinaliza m_config;
    InteracaoFinaliza m_ui;
    QStringList m_anexos;
};

} // namespace kiv::invoicing::transmissao
