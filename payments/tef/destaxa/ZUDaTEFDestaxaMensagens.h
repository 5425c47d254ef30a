// The Destaxa service's messages: key="value" lines, one record kind for requests, replies and
// collection steps, and the code tables of their fields.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace kiv::payments::tef::destaxa {

using platform::Decimal;

// Keeps the QString beside the std::string given to runtime_error: mensagem() returns the text as
// it was passed in, while what() gives it as UTF-8.
class EZUDaTEFDestaxaErro : public std::runtime_error {
public:
    explicit EZUDaTEFDestaxaErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The ordinals of this and the following enums index the text tables used for writing and reading.
// A value added, removed or moved here needs the same change in its table.
enum class TZUDaTEFDestaxaServico { dxsNenhum, dxsColetar, dxsConsultar, dxsExecutar, dxsFinalizar, dxsIniciar, dxsMostrar };
enum class TZUDaTEFDestaxaRetornoRequisicao {
    drqNenhum, drqConfirmarTransacao, drqExecutarServico, drqTempoLimiteExcedido, drqCancelarTransacao
};
// The first two values after drsNenhum are the successes, with and without confirmation; those
// that follow are errors.
enum class TZUDaTEFDestaxaRetornoResposta {
    drsNenhum, drsSucessoComConfirmacao, drsSucessoSemConfirmacao, drsErroSequencialInvalido,
    drsErroTransacaoCanceladaOperador, drsErroTransacaoCanceladaCliente, drsErroParametrosInvalidos,
    drsErroComunicacaoClienteServidor, drsErroComunicacaoServidorRede, drsErroTempoLimiteExcedido,
    drsErroDesconhecido
};
enum class TZUDaTEFDestaxaColetaRetorno {
    dcrNenhum, dcrExecutarProcedimento, dcrFinalizarProcedimento, dcrErroParametrosInvalidos,
    dcrErroTempoLimiteExcedido, dcrCancelarProcedimento
};
// dctPeriodo has no text in the table, so it can be set by the program but is neither sent nor
// received.
enum class TZUDaTEFDestaxaColetaTipo {
    dctNenhum, dctNaoExibivel, dctAlfabetico, dctDataHora, dctNumerico, dctAlfanumerico, dctPeriodo
};
// Serves two fields: the type of transacao_binario and the type of a collection step's message.
enum class TZUDaTEFDestaxaBinarioTipo { dbtNenhum, dbtGIF, dbtJPEG, dbtMP3, dbtMPEG, dbtPDF, dbtPNG, dbtTXT };
enum class TZUDaTEFDestaxaFinanciado { dxfNenhum, dxfEstabelecimento, dxfAdministradora, dxfAVista };
enum class TZUDaTEFDestaxaPagamento { dpgNenhum, dpgAVista, dpgParcelado, dpgPreDatado };
enum class TZUDaDestaxaTipoCartao { dtcNenhum, dtcDebito, dtcCredito };
enum class TZUDaTEFDestaxaMensagem {
    dmsNenhum, dmsSemComunicacao, dmsAguardeLiberar, dmsSelecioneOpcao, dmsAguardeLiberarProduto,
    dmsConfirmeSelecaoProduto, dmsProdutoLiberado, dmsProdutoNaoLiberado, dmsRetireProduto, dmsSelecioneProduto,
    dmsConfirmeSelecao, dmsSemSinal, dmsTransacaoAprovada, dmsTransacaoCancelada, dmsAguarde
};

// The wire code of a pin-pad message ("CMCE" ... "WAIT"; empty for none) and back.
[[nodiscard]] QString codigoMensagem(TZUDaTEFDestaxaMensagem m);
// Unknown or empty codes give dmsNenhum.
[[nodiscard]] TZUDaTEFDestaxaMensagem mensagemDoCodigo(const QString& codigo);

// The service's state bits.
class TZUDaTEFDestaxaEstado {
public:
    // Each question tests one bit. A value of 5 is 1 + 4: connected, with a new configuration
    // received, but no pin-pad configured or found.
    quint8 Value = 0;
    [[nodiscard]] bool Conectado() const { return Value & 1; }
    [[nodiscard]] bool ConfiguradoComPinpad() const { return Value & 2; }
    [[nodiscard]] bool NovaConfiguracaoRecebida() const { return Value & 4; }
    [[nodiscard]] bool PinpadEncontrado() const { return Value & 8; }
};

// The fields common to requests, replies and collection steps. Defaults mark a field as unset, and
// an unset field produces no line in the message, so a caller fills in only what the operation
// needs.
class TZUDaTEFDestaxaTransacaoClass {
public:
    TZUDaTEFDestaxaTransacaoClass() = default;
    virtual ~TZUDaTEFDestaxaTransacaoClass() = default;
    TZUDaTEFDestaxaTransacaoClass(const TZUDaTEFDestaxaTransacaoClass&) = default;
    TZUDaTEFDestaxaTransacaoClass& operator=(const TZUDaTEFDestaxaTransacaoClass&) = default;

    // An override has to call its base version first. When writing, this lets it replace a line of
    // the base; when reading, the base clears the record.
    virtual void GravarCampos(QStringList& linhas) const;
    virtual void LerCampos(const QStringList& linhas);
    // Leaves `sequencial` as it is.
    virtual void Clear();

    // The message as the service reads it: one key="value" line each, every line ending in CR LF.
    [[nodiscard]] QByteArray AsString() const;
    // An empty text changes nothing; any other clears the record and reads it whole.
    void setAsString(const QByteArray& texto);

    QString versao;
    // -1 is the unset mark for the integers, because 0 can be a real value.
    int sequencial = -1;
    TZUDaTEFDestaxaServico servico = TZUDaTEFDestaxaServico::dxsNenhum;
    QString aplicacao, mensagem, transacao, transacao_banco;
    // Held as bytes and not as text, converted through Latin-1 on the way in and out.
    QByteArray transacao_binario;
    QString transacao_cheque_cmc7, transacao_cheque_vencimento, transacao_codigo_barras, transacao_concessionaria;
    QDateTime transacao_data;
    QString transacao_informacao, transacao_linha_digitavel, transacao_nsu, transacao_opcao;
    int transacao_parcela = -1;
    // For amounts, -1 only tells "not received" from a received zero; when writing, both are left
    // out.
    Decimal transacao_parcela_entrada = Decimal(-1);
    QString transacao_parcela_valor, transacao_parcela_vencimento, transacao_produto, transacao_rede,
        transacao_telefone_ddd, transacao_telefone_numero, transacao_timeout;
    Decimal transacao_valor = Decimal(-1);
    Decimal transacao_valor_ajuste = Decimal(-1);
    QDateTime transacao_vencimento;
    TZUDaTEFDestaxaFinanciado transacao_financiado = TZUDaTEFDestaxaFinanciado::dxfNenhum;
    TZUDaDestaxaTipoCartao transacao_tipo_cartao = TZUDaDestaxaTipoCartao::dtcNenhum;
    TZUDaTEFDestaxaPagamento transacao_pagamento = TZUDaTEFDestaxaPagamento::dpgNenhum;
    TZUDaTEFDestaxaBinarioTipo transacao_binario_tipo = TZUDaTEFDestaxaBinarioTipo::dbtNenhum;
    int ColetaRetornoSequencial = -1;

protected:
    // The whole message last read, for the values that span lines.
    QString m_recebido;
};

// What the program sends. Adds the identification of shop and terminal, the card and customer data
// and the request's own return code.
class TZUDaTEFDestaxaTransacaoRequisicao : public TZUDaTEFDestaxaTransacaoClass {
public:
    void GravarCampos(QStringList& linhas) const override;
    void LerCampos(const QStringList& linhas) override;
    void Clear() override;

    [[nodiscard]] const QString& aplicacao_tela() const { return m_aplicacaoTela; }
    // Cuts the text to 32 characters without an error; the member is private so that this limit
    // can't be bypassed.
    void setAplicacao_tela(const QString& v) { m_aplicacaoTela = v.left(32); }
    QString computador_endereco, computador_nome, estabelecimento, loja, terminal, transacao_cartao_nome,
        transacao_cartao_numero, transacao_cartao_validade, transacao_cnpj_cpf, transacao_comprovante_email,
        transacao_comprovante_sms, transacao_documento_fiscal, transacao_loja_cnpj_cpf, transacao_nome,
        transacao_processar, transacao_subadquirente;
    int transacao_cartao_codigo_seguranca = -1;
    Decimal transacao_valor_maximo = Decimal(-1);
    Decimal transacao_valor_minimo = Decimal(-1);
    TZUDaTEFDestaxaRetornoRequisicao retorno = TZUDaTEFDestaxaRetornoRequisicao::drqNenhum;
    // transacao_periodo travels under the key transacao_data and takes precedence over the date of
    // the base when both are set.
    QString transacao_periodo, transacao_tipo_extrato, transacao_coleta_pinpad_formato;
    QString transacao_vendedor; // never sent

private:
    QString m_aplicacaoTela;
};

// What the service answers: the outcome in `retorno`, the authorisation data and the two receipt
// copies.
class TZUDaTEFDestaxaTransacaoResposta : public TZUDaTEFDestaxaTransacaoClass {
public:
    void GravarCampos(QStringList& linhas) const override;
    void LerCampos(const QStringList& linhas) override;
    void Clear() override;

    Decimal transacao_valor_saque = Decimal(-1);
    QString codigo_bandeira, transacao_autorizacao, transacao_comprovante_resumido, transacao_identificacao,
        transacao_nsu_rede, transacao_codigo_vespague, transacao_operadora, transacao_payment_id,
        transacao_rede_cnpj, transacao_subadquirente, transacao_taxa, transacao_cartao_numero,
        transacao_administradora, transacao_valor_taxa_embarque, transacao_valor_taxa_servico;
    TZUDaTEFDestaxaRetornoResposta retorno = TZUDaTEFDestaxaRetornoResposta::drsNenhum;
    // One entry per printed line, blank lines included.
    QStringList transacao_comprovante_1via, transacao_comprovante_2via;
    int transacao_resposta = -1;
    // Made on first use.
    TZUDaTEFDestaxaEstado& estado()
    {
        // Reading through this accessor already creates the state, so a caller that only wants to
        // know whether one was received should ask temEstado() first.
        if (!m_estado)
            m_estado.emplace();
        return *m_estado;
    }
    [[nodiscard]] bool temEstado() const { return m_estado.has_value(); }
    // Above zero it marks a numbered collection step, which changes when a zero transacao_resposta
    // is written.
    int automacao_coleta_sequencial = -1;

private:
    std::optional<TZUDaTEFDestaxaEstado> m_estado;
};

// One step of a collection, used in both directions: the service's prompt with its type, mask and
// options, and the program's answer. It extends the reply because a step can carry any of the
// reply's fields too.
class TZUDaTEFDestaxaAutomacaoColeta : public TZUDaTEFDestaxaTransacaoResposta {
public:
    void GravarCampos(QStringList& linhas) const override;
    void LerCampos(const QStringList& linhas) override;
    void Clear() override;

    QString automacao_coleta_mascara, automacao_coleta_opcao, automacao_coleta_palavra_chave;
    TZUDaTEFDestaxaColetaTipo automacao_coleta_tipo = TZUDaTEFDestaxaColetaTipo::dctNenhum;
    // automacao_coleta_informacao is the answer and is only written; automacao_coleta_mensagem is
    // the prompt and may hold several lines.
    QString automacao_coleta_informacao, automacao_coleta_mensagem, automacao_coleta_transacao_resposta;
    int automacao_coleta_timeout = -1;
    // Outcome of this step alone, with its own codes; the inherited `retorno` is a separate field
    // with a different table.
    TZUDaTEFDestaxaColetaRetorno automacao_coleta_retorno = TZUDaTEFDestaxaColetaRetorno::dcrNenhum;
    TZUDaTEFDestaxaBinarioTipo automacao_coleta_mensagem_tipo = TZUDaTEFDestaxaBinarioTipo::dbtNenhum;
};

// The default end marker of a message from the service.
[[nodiscard]] QByteArray terminadorDestaxa();

// The message as the log may show it: card number masked; expiry, security code, what the
// pin-pad collected and (when `ocultarInformacao`) a typed secret replaced.
[[nodiscard]] QString mensagemParaLog(const QByteArray& mensagem, bool ocultarInformacao = false);

} // namespace kiv::payments::tef::destaxa
