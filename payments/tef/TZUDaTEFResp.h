// What a card transaction returned: the numbered-field content and the properties each client
// derives from it, with instalments, bank-correspondent bills and the card data for the invoice.
#pragma once

#include "payments/tef/TZUDaTEFArquivo.h"
#include "payments/tef/ZUDaTEFEnums.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kiv::payments::tef {

using platform::Decimal;

struct TZUDaTEFRespParcela {
    QDate Vencimento;
    Decimal Valor;
    QString NSUParcela;
    void Clear() { *this = {}; }
};
using TZUDaTEFRespParcelas = QList<TZUDaTEFRespParcela>;

struct TZUDaTEFRespCB {
    Decimal Acrescimo, Desconto, ValorOriginal, ValorPago;
    QDate DataVencimento, DataPagamento;
    QString Documento, NSUCancelamento, NSUTransacaoCB;
    int TipoDocumento = 0;
    void Clear() { *this = {}; }
};

struct TZUDaTEFRespListaCB {
    QList<TZUDaTEFRespCB> Itens;
    Decimal TotalTitulos, TotalTitulosNaoPago;
    void Clear() { *this = {}; }
};

struct TZUDaTEFRespNFCeSAT {
    QString CodCredenciadora, CNPJCredenciadora, Bandeira, Autorizacao, DonoCartao, DataExpiracao,
        UltimosQuatroDigitos;
    void Clear() { *this = {}; }
};

// A numbered field that holds card data: its full value never reaches a stored file or a log.
struct CampoProtegido {
    enum class Tipo { PAN, Remover };
    qint32 identificacao;
    qint32 sequencia;
    Tipo tipo;
};

// "123456******1234": the first six and last four digits; shorter texts stay as they are.
[[nodiscard]] QString mascararPAN(const QString& pan);

class TZUDaTEFResp {
public:
    TZUDaTEFResp() = default;
    TZUDaTEFResp(const TZUDaTEFResp&) = default;
    TZUDaTEFResp& operator=(const TZUDaTEFResp&) = default;
    virtual ~TZUDaTEFResp() = default;

    [[nodiscard]] virtual bool TransacaoAprovada() const { return Sucesso; }
    // Copies everything, then lets the subclass rederive its properties from the copied content.
    virtual void Assign(const TZUDaTEFResp& source);
    virtual void ConteudoToProperty() {}
    virtual void ProcessarTipoInterno(const TZUDaTEFLinha& linha);
    virtual void Clear();
    // The fields of this client's content that hold card data or typed secrets.
    [[nodiscard]] virtual QList<CampoProtegido> CamposProtegidos() const { return {}; }
    // Whether a stored file's line with this non-numbered key is one this client writes.
    [[nodiscard]] virtual bool ChaveLivreValida(const QString& /*chave*/) const { return false; }

    // Masks the card number and drops the expiry and typed secrets from the content and the
    // properties, so that what is stored or logged holds none of them.
    void ProtegerDadosCartao();

    void LeArquivo(const QString& nomeArquivo);
    const TZUDaInformacao& LeInformacao(qint32 identificacao, qint32 sequencia)
    {
        return m_conteudo.LeInformacao(identificacao, sequencia);
    }

    [[nodiscard]] TZUDaTEFArquivo& Conteudo() { return m_conteudo; }
    [[nodiscard]] const TZUDaTEFArquivo& Conteudo() const { return m_conteudo; }
    [[nodiscard]] const QString& Header() const { return m_header; }
    void setHeader(const QString& h) { m_header = h; }
    [[nodiscard]] qint64 ID() const { return m_id; }

    [[nodiscard]] const QString& PAN() const { return m_pan; }
    void setPAN(const QString& pan);
    [[nodiscard]] bool CNFEnviado() const { return m_cnfEnviado; }
    void setCNFEnviado(bool enviado);
    [[nodiscard]] const QString& ArqBackup() const { return m_arqBackup; }
    void setArqBackup(const QString& arq) { m_arqBackup = arq.trimmed(); }

    // What was sent for a stored charge, kept in field 899-900 of its file: "CNF" confirmed,
    // "DES" undone, "CAN" cancelled afterwards; empty while nothing was sent.
    static constexpr const char* kDesfechoConfirmada = "CNF";
    static constexpr const char* kDesfechoDesfeita = "DES";
    static constexpr const char* kDesfechoCancelada = "CAN";
    [[nodiscard]] QString Desfecho() const;
    void setDesfecho(const char* desfecho) { m_conteudo.GravaInformacao(899, 900, QString::fromLatin1(desfecho)); }

    [[nodiscard]] static QString RemoverAspas(const QString& texto);

    // The most instalments (or items of any list a count of the reply sizes) a reply may carry: the
    // two digits the automation's fields hold.
    static constexpr qint64 kMaximoParcelas = 99;
    // Takes a count of instalments read from a reply: within 0..kMaximoParcelas it becomes
    // QtdParcelas; above it the reply is refused before anything is made for it (false, no
    // instalments, RecusaResposta says why).
    bool AceitarParcelas(qint64 quantidade);
    // An amount the reply carries that is no number (it would read as zero): the reply is refused.
    void RecusarValor(const QString& texto);
    // The most receipt lines a count of the reply may give: a field's sequence has three digits.
    static constexpr qint64 kMaximoLinhas = 999;
    // A count of receipt lines read from a reply: as it is within 0..kMaximoLinhas; above it the
    // reply is refused (RecusaResposta) and no line is read (0).
    int AceitarLinhas(qint64 quantidade);
    // Why this program refused a reply it read (a count past its bound); empty when it did not. A
    // refused reply is no approval, whatever it said.
    QString RecusaResposta;

    // identification
    QString DocumentoVinculado, Rede, NSU, Finalizacao, StatusTransacao;
    int TipoTransacao = 0;
    QString CodigoAutorizacaoTransacao;
    qint64 NumeroLoteTransacao = 0;
    QDateTime DataHoraTransacaoHost, DataHoraTransacaoLocal;
    QString NSUTransacaoCancelada;
    QDateTime DataHoraTransacaoCancelada, DataHoraTransacaoComprovante;
    QString NSU_TEF;
    qint64 IdPagamento = 0, IdRespostaFiscal = 0;
    QString SerialPOS, Estabelecimento;
    bool Sucesso = false;
    // amounts
    Decimal ValorTotal, ValorOriginal, Saque, Desconto, TaxaServico, ValorEntradaCDC, ValorRecargaCelular;
    int Moeda = 0;
    // card and plan
    QString BIN, CodigoBandeiraPadrao, NomeAdministradora, Instituicao, ModalidadePagto,
        ModalidadePagtoDescrita, ModalidadePagtoExtenso, CodigoRedeAutorizada;
    bool Debito = false, Credito = false, Voucher = false, Digitado = false;
    TZUDaTEFRespParceladoPor ParceladoPor = TZUDaTEFRespParceladoPor::parcNenhum;
    TZUDaTEFRespTipoOperacao TipoOperacao = TZUDaTEFRespTipoOperacao::opOutras;
    int TipoParcelamento = 0, QtdParcelas = 0;
    TZUDaTEFRespParcelas Parcelas;
    QDate DataPreDatado, DataVencimento, DataEntradaCDC;
    // cheque and person
    QString CMC7, Banco, Agencia, AgenciaDC, Conta, ContaDC, Cheque, ChequeDC;
    QDate DataCheque;
    QChar TipoPessoa = QLatin1Char(' ');
    QString DocumentoPessoa;
    // receipts and texts
    QString TextoEspecialOperador, TextoEspecialCliente, Autenticacao, Trailer;
    int QtdLinhasComprovante = 0;
    QStringList ImagemComprovante1aVia, ImagemComprovante2aVia;
    bool ViaClienteReduzida = false;
    // mobile top-up
    QString CodigoOperadoraCelular, NomeOperadoraCelular, NumeroRecargaCelular;
    // bank correspondent
    TZUDaTEFRespListaCB CorrespBancarios;
    // storage and confirmation
    QString ArqRespPendente;
    bool Confirmar = false;
    // wallets and PIX
    QString QRCode, IdCarteiraDigital, NomeCarteiraDigital, CodigoPSP, EndToEndID;
    // fiscal card data
    TZUDaTEFRespNFCeSAT NFCeSAT;

private:
    TZUDaTEFArquivo m_conteudo;
    QString m_header;
    qint64 m_id = 0;
    QString m_pan;
    bool m_cnfEnviado = false;
    QString m_arqBackup;
};

// Each client creates its own response subclass.
using TZUDaTEFRespClass = std::function<std::unique_ptr<TZUDaTEFResp>()>;

using TZUDaTEFRespostas = std::vector<std::unique_ptr<TZUDaTEFResp>>;

} // namespace kiv::payments::tef
