// The two TEF manager programs driven through the file exchange (the standard manager and PayGo,
// which speaks the same protocol with more fields and commands), and the responses that read
// their answer files.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"
#include "payments/tef/txt/TZUDaTEFTXT.h"

namespace kiv::payments::tef::txt {

// Requests are built in the inherited Req and sent by enviar, and a derived manager can replace
// the steps that are virtual here. CRT, CHQ, CNC and ADM report a result as bool, while ATV, CNF
// and NCN return nothing, so their callers get no success flag to test.
class TZUDaTEFTXTGerenciadorPadrao : public TZUDaTEFTXTBaseClass {
public:
    // An "ATV" before every request other than "ATV", "CNF" and "NCN".
    bool Enviar_ATV_Antes = true;

    [[nodiscard]] QString GetModeloTEF() const override { return QStringLiteral("Gerenciador Padrão"); }
    [[nodiscard]] QString GetVersaoTEF() const override { return QStringLiteral("Versão 2.5 - 03/2010"); }
    // PayGo overrides this again, so a virtual call made from a command inherited from this class
    // prepares the request in PayGo's way when the object is a PayGo one.
    void PrepararRequisicao(const QString& header) override;

    virtual bool CRT(const Decimal& valor, const QString& documentoVinculado = {}, int moeda = 0);
    virtual bool CHQ(const Decimal& valor, const QString& documentoVinculado = {}, const QString& cmc7 = {},
                     QChar tipoPessoa = QLatin1Char('F'), const QString& documentoPessoa = {}, QDate dataCheque = {},
                     const QString& banco = {}, const QString& agencia = {}, const QString& agenciaDC = {},
                     const QString& conta = {}, const QString& contaDC = {}, const QString& cheque = {},
                     const QString& chequeDC = {}, const QString& compensacao = {});
    virtual bool CNC(const Decimal& valor, const QString& rede, const QString& nsu, const QDateTime& dataHoraTransacao,
                     const QString& documentoVinculado = {});
    virtual void CNF(const QString& rede, const QString& nsu, const QString& finalizacao,
                     const QString& documentoVinculado = {});
    virtual void NCN(const QString& rede, const QString& nsu, const QString& finalizacao,
                     const QString& documentoVinculado = {});
    void ATV();
    bool ADM();

protected:
    // Sends what was prepared; with a response, whether it approved (009-000 is "0").
    bool enviar(bool aguardaResposta = true);
    // Takes the four values of CNF and NCN plus the request header. documentoVinculado has no
    // default here, so the caller must pass it on even when it is empty.
    void confirmacao(const QString& header, const QString& rede, const QString& nsu, const QString& finalizacao,
                     const QString& documentoVinculado);
    // An empty value returns without touching Req, so the field is not set to blank and whatever
    // it held before stays. Values are written at sequence 0 of the field id.
    void texto(int id, const QString& v) { if (!v.isEmpty()) Req.GetCampoIdSeq(id, 0).setTexto(v); }
};

// Reuses the standard commands and the sending step, and changes the model, the version, the
// request preparation and CHQ. The public members hold the automation's settings, so they need
// their values before a request that depends on them is prepared.
class TZUDaTEFTXTPayGo : public TZUDaTEFTXTGerenciadorPadrao {
public:
    // These default to true except UsarCupomReduzido: reduced receipts are declared as supported
    // but not in use until the caller asks for them.
    bool SuportaTroco = true, SuportaDesconto = true, SuportaViasDiferentes = true, SuportaCupomReduzido = true,
         UsarCupomReduzido = false, SuportaReajusteValor = true;
    QString NomeAplicacao, VersaoAplicacao, RegistroCertificacao, SoftwareHouse, DadosAdicionais1, DadosAdicionais2;
    int Moeda = 0;
    int Idioma = 0;

    [[nodiscard]] QString GetModeloTEF() const override { return QStringLiteral("PayGo"); }
    [[nodiscard]] QString GetVersaoTEF() const override { return QStringLiteral("225"); }
    void PrepararRequisicao(const QString& header) override;
    // Field 706: what the automation supports.
    [[nodiscard]] int Capacidades() const;

    using TZUDaTEFTXTGerenciadorPadrao::CRT;
    // An overload, not an override: the using-declaration above keeps the three-argument CRT
    // visible, which this declaration would otherwise hide. None of the thirteen arguments has a
    // default, and the three quint8 in a row can be swapped without a compile error.
    bool CRT(const Decimal& valor, const QString& documentoVinculado, const QDateTime& dataHoraFiscal, quint8 tipoCartao,
             quint8 tipoFinanciamento, quint8 formaPagamento, QChar tipoPessoa, const QString& documentoPessoa,
             quint8 parcelas, QDate dataPreDatado, const Decimal& taxaServico, const Decimal& taxaEmabarque,
             const QString& rede);
    // Default arguments come from the static type of the caller's pointer, not from the override
    // that runs. They must stay equal to the base's, or the same short call would send different
    // values through each type.
    bool CHQ(const Decimal& valor, const QString& documentoVinculado = {}, const QString& cmc7 = {},
             QChar tipoPessoa = QLatin1Char('F'), const QString& documentoPessoa = {}, QDate dataCheque = {},
             const QString& banco = {}, const QString& agencia = {}, const QString& agenciaDC = {},
             const QString& conta = {}, const QString& contaDC = {}, const QString& cheque = {},
             const QString& chequeDC = {}, const QString& compensacao = {}) override;
    QString CPD(QChar tipoPessoa);
    bool QRP(const QString& conteudoQRCode);
    bool FQR();
    int MNU(const QString& titulo, const QStringList& opcoes);
};

class TZUDaTEFRespTXTGerenciadorPadrao : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
    [[nodiscard]] QList<CampoProtegido> CamposProtegidos() const override;
};

// Protected fields are inherited unchanged from the standard response; only the reading of the
// answer is replaced.
class TZUDaTEFRespTXTPayGo : public TZUDaTEFRespTXTGerenciadorPadrao {
public:
    void ConteudoToProperty() override;
    void ProcessarTipoInterno(const TZUDaTEFLinha& linha) override;
};

} // namespace kiv::payments::tef::txt
