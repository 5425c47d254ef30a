#pragma once

// One boleto: payer, document, bank data, instructions for the bank and what a return file
// brings back. Plain values here; the checks that need the selected bank live with the layout.

#include "BoletoEnums.h"
#include "TZUDaBoletoRetornoWS.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kiv::finance::boleto {

class TZUDaBoleto;

using Currency = kiv::platform::Decimal;

struct TZUDaSacadoAvalista {
    TZUDaPessoa Pessoa = TZUDaPessoa::pFisica;
    QString NomeAvalista, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email,
        Fone, InscricaoNr;
};

struct TZUDaSacado {
    TZUDaPessoa Pessoa = TZUDaPessoa::pFisica;
    TZUDaSacadoAvalista SacadoAvalista;
    QString NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email,
        Fone, Mensagem;

    [[nodiscard]] QString Avalista() const { return SacadoAvalista.NomeAvalista; }
    void setAvalista(const QString& nome) { SacadoAvalista.NomeAvalista = nome; }
};

struct TZUDaTituloLiquidacao {
    int Banco = 0;
    QString Agencia, Origem, FormaPagto;
};

struct TZUDaDadosNFe {
    QString ChaveNFe;
    QDate EmissaoNFe;
    QString NumNFe;
    Currency ValorNFe;
};

// Owns its invoices; indexed access as the layouts use it.
class TZUDaListadeNFes {
public:
    TZUDaDadosNFe& Add() { return *m_items.emplace_back(std::make_unique<TZUDaDadosNFe>()); }
    [[nodiscard]] TZUDaDadosNFe& Objects(int i) { return *m_items.at(static_cast<size_t>(i)); }
    [[nodiscard]] const TZUDaDadosNFe& Objects(int i) const { return *m_items.at(static_cast<size_t>(i)); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<std::unique_ptr<TZUDaDadosNFe>> m_items; // stable addresses for returned references
};

class TZUDaTitulo;

struct TZUDaBoletoPIXQRCode {
    QString emv, url, txId;

    // The dynamic BR Code of a hybrid boleto, for the title's beneficiary; the transaction id is
    // kept but not put into the payload. Raises when either is empty.
    void PIXQRCodeDinamico(const QString& AURL, const QString& ATXID, const TZUDaTitulo& ATitulo);
};

struct TZUDaOcorrencia {
    TZUDaTipoOcorrencia Tipo = TZUDaTipoOcorrencia::toRemessaRegistrar;
    TZUDaComplementoOcorrenciaOutrosDados ComplementoOutrosDados =
        TZUDaComplementoOcorrenciaOutrosDados::TCompDesconto;
    QString CodigoLido; // the code as a return file gave it, for kinds the bank does not list
};

class TZUDaTitulo {
public:
    // With an owner the title starts from its bank's payment place and its beneficiary's
    // characteristic and distribution, and its checking setters ask that bank.
    explicit TZUDaTitulo(TZUDaBoleto* owner = nullptr);

    [[nodiscard]] TZUDaBoleto* ZUDaBoleto() const { return m_boleto; }

    QString LocalPagamento;
    QDate DataRegistro;
    QDate DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc = QStringLiteral("DM");
    TZUDaAceiteTitulo Aceite = TZUDaAceiteTitulo::atNao;
    QDateTime DataProcessamento;
    QString NossoNumero;
    QString NossoNumeroCorrespondente;
    QString UsoBanco;
    QString Carteira;
    TZUDaCarteiraEnvio CarteiraEnvio = TZUDaCarteiraEnvio::tceCedente;
    TZUDaCodigoDesconto CodigoDesconto = TZUDaCodigoDesconto::cdSemDesconto;
    TZUDaCodigoJuros CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    TZUDaCodigoMulta CodigoMulta = TZUDaCodigoMulta::cmValorFixo;
    TZUDaCodigoNegativacao CodigoNegativacao = TZUDaCodigoNegativacao::cnNaoProtestar;
    QString EspecieMod;
    QStringList Mensagem;
    QStringList Informativo;
    QString Instrucao1, Instrucao2, Instrucao3, Instrucao4, Instrucao5;
    TZUDaSacado Sacado;
    QString CodigoLiquidacao;
    QString CodigoLiquidacaoDescricao;
    QStringList Detalhamento;
    bool Verso = false;
    QString ArquivoLogoEmp;
    QString Competencia;
    TZUDaOcorrencia OcorrenciaOriginal;
    TZUDaTipoDesconto TipoDesconto = TZUDaTipoDesconto::tdNaoConcederDesconto;
    TZUDaTipoDesconto TipoDesconto2 = TZUDaTipoDesconto::tdNaoConcederDesconto;
    TZUDaTipoDesconto TipoDesconto3 = TZUDaTipoDesconto::tdNaoConcederDesconto;
    QStringList MotivoRejeicaoComando;
    QStringList DescricaoMotivoRejeicaoComando;
    QDate DataOcorrencia, DataCredito, DataAbatimento;
    QDate DataDesconto, DataDesconto2, DataDesconto3;
    QDate DataMoraJuros, DataMulta;
    QString OrgaoNegativador;
    QDate DataBaixa;
    QDate DataLimitePagto;
    QString HoraBaixa;
    Currency ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorDesconto2, ValorDesconto3;
    Currency ValorMoraJuros; // an amount or a rate, as CodigoMoraJuros says
    Currency ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos, ValorPago, ValorRecebido;
    QString Referencia, Versao;
    QString SeuNumero;
    Currency PercentualMulta; // an amount when MultaValorFixo
    bool MultaValorFixo = false;
    Currency ValorDescontoAntDia;
    QString TextoLivre;
    QString CodigoMora;
    TZUDaTipoImpressao TipoImpressao = TZUDaTipoImpressao::tipNormal;
    QString LinhaDigitada; // nothing fills it
    QString CodigoGeracao = QStringLiteral("2");
    TZUDaTituloLiquidacao Liquidacao;
    TZUDaCaracTitulo CaracTitulo = TZUDaCaracTitulo::tcSimples;
    TTipo_Pagamento TipoPagamento = TTipo_Pagamento::tpNao_Aceita_Valor_Divergente;
    int QtdePagamentoParcial = 0, QtdeParcelas = 0;
    Currency ValorMinPagamento, ValorMaxPagamento, PercentualMinPagamento, PercentualMaxPagamento;
    TZUDaListadeNFes ListaDadosNFe;
    TZUDaBoletoPIXQRCode QrCode;
    TZUDaBoletoRetornoWS RetornoWeb;

    TZUDaDadosNFe& CriarNFeNaLista() { return ListaDadosNFe.Add(); }

    // Instalment of a carnê: with a carnê-layout printer attached the instalment may not pass
    // the total (each setter raises and keeps its value); otherwise any number is kept.
    [[nodiscard]] int Parcela() const { return m_parcela; }
    void setParcela(int valor);
    [[nodiscard]] int TotalParcelas() const { return m_totalParcelas; }
    void setTotalParcelas(int valor);

    // This title alone through the owner's printer (a title not in the owner's list prints them
    // all); each raises when there is no printer, or no title in the owner's list.
    void Imprimir();
    void Imprimir(QIODevice& AStream);
    [[nodiscard]] QString GerarPDF();
    void GerarPDF(QIODevice& AStream);
    // The owner's e-mail of this title's boleto; the printer's single title is cleared after,
    // also when sending fails.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                     const QStringList& sCC = {}, const QStringList& Anexos = {}, const QStringList& AReplyTo = {},
                     const QStringList& sBCC = {});

    // The checked forms of the fields of the same names; the layouts reading a return file
    // write the fields directly. Each check raises EZUDaBoleto and keeps the old value.
    // Digits only, zero-padded to the bank's size for the wallet and agreement.
    void setNossoNumero(const QString& valor);
    // A stored zero number gives the one the web service returned, and keeps it.
    [[nodiscard]] QString GetNossoNumero();
    // An empty QR is filled from the web service's answer.
    [[nodiscard]] const TZUDaBoletoPIXQRCode& GetQrCode();
    // The QR GetQrCode would give, without filling the title (what the file writers read).
    [[nodiscard]] TZUDaBoletoPIXQRCode QrCodeEfetivo() const;
    // A number of at least 1 is zero-padded (or cut) to the bank's wallet size.
    void setCarteira(const QString& valor);
    // Must be one of the bank's accepted codes.
    void setCodigoMora(const QString& valor);
    // Must be one of the bank's accepted codes; three characters pass when the bank issues.
    void setCodigoGeracao(const QString& valor);

    // A null date is "no due date". A new due date moves the protest and negativation dates.
    [[nodiscard]] QDate Vencimento() const { return m_vencimento; }
    void setVencimento(const QDate& data);
    // Kept rounded to cents, ties to the even cent.
    [[nodiscard]] Currency ValorDocumento() const { return m_valorDocumento; }
    void setValorDocumento(const Currency& valor);

    // Protest and negativation each pair a date with a number of days after the due date:
    // the last one set wins and the other follows it.
    [[nodiscard]] QDate DataProtesto() const { return m_protesto.data; }
    void setDataProtesto(const QDate& data) { setData(m_protesto, data); }
    [[nodiscard]] int DiasDeProtesto() const { return m_protesto.dias; }
    void setDiasDeProtesto(int dias) { setDias(m_protesto, dias); }
    [[nodiscard]] TZUDaTipoDiasIntrucao TipoDiasProtesto() const { return m_protesto.tipo; }
    void setTipoDiasProtesto(TZUDaTipoDiasIntrucao tipo) { setTipo(m_protesto, tipo); }
    [[nodiscard]] QDate DataNegativacao() const { return m_negativacao.data; }
    void setDataNegativacao(const QDate& data) { setData(m_negativacao, data); }
    [[nodiscard]] int DiasDeNegativacao() const { return m_negativacao.dias; }
    void setDiasDeNegativacao(int dias) { setDias(m_negativacao, dias); }
    [[nodiscard]] TZUDaTipoDiasIntrucao TipoDiasNegativacao() const { return m_negativacao.tipo; }
    void setTipoDiasNegativacao(TZUDaTipoDiasIntrucao tipo) { setTipo(m_negativacao, tipo); }

private:
    struct Prazo {
        QDate data;
        int dias = 0;
        TZUDaTipoDiasIntrucao tipo = TZUDaTipoDiasIntrucao::diCorridos;
    };
    void setData(Prazo& prazo, const QDate& data);
    void setDias(Prazo& prazo, int dias);
    void setTipo(Prazo& prazo, TZUDaTipoDiasIntrucao tipo);
    void recalcular(Prazo& prazo) const;

    [[nodiscard]] int tamanhoMaximoNossoNumero(const QString& nossoNumero) const;
    [[nodiscard]] bool impressoraDeCarne() const;
    // The owner once its printer and list are checked, and this title's index in the list.
    [[nodiscard]] int indiceParaImprimir() const;

    TZUDaBoleto* m_boleto = nullptr;
    int m_parcela = 1;
    int m_totalParcelas = 1;
    QDate m_vencimento;
    Currency m_valorDocumento;
    Prazo m_protesto;
    Prazo m_negativacao;
};

// Working days are Monday to Friday; no holiday calendar.
[[nodiscard]] QDate primeiroDiaUtil(const QDate& data);
[[nodiscard]] QDate somarDiasUteis(const QDate& data, int dias);
[[nodiscard]] int diasUteisEntre(const QDate& depois, const QDate& antes);
// Cents by the Brazilian rounding rule: ties, and remainders within 0.00001 of a cent of a tie,
// go to the even cent.
[[nodiscard]] Currency arredondarABNT(const Currency& valor);

} // namespace kiv::finance::boleto
