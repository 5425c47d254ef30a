#pragma once

// The company that issues the boletos, its web-service credentials and PIX key, and the
// component's settings (log files, web-service transport and the filter of list queries).

#include "BoletoEnums.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "payments/pix/ZUDaPIXUtil.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace kiv::finance::boleto {

class TZUDaBoleto;


class TZUDaCedenteWS {
public:
    QString ClientID, ClientSecret, KeyUser, Scope;
    bool IndicadorPix = false;
    bool IndicadorEmail = false;
    bool IndicadorSMS = false;
};

struct TZUDaBoletoChavePIX {
    payments::pix::TZUDaPIXTipoChave TipoChavePIX = payments::pix::TZUDaPIXTipoChave::tchNenhuma;
    QString Chave;
};

class TZUDaCedente {
public:
    explicit TZUDaCedente(TZUDaBoleto* owner = nullptr) : m_boleto(owner) {}

    [[nodiscard]] TZUDaBoleto* ZUDaBoleto() const { return m_boleto; }

    QString Nome, FantasiaCedente, CodigoCedente, CodigoTransmissao;
    QString AgenciaDigito, ContaDigito, Modalidade, Convenio;
    TZUDaTipoCarteira TipoCarteira = TZUDaTipoCarteira::tctSimples;
    TZUDaResponEmissao ResponEmissao = TZUDaResponEmissao::tbCliEmite;
    TZUDaCaracTitulo CaracTitulo = TZUDaCaracTitulo::tcSimples;
    TZUDaPessoaCedente TipoInscricao = TZUDaPessoa::pJuridica;
    QString Logradouro, NumeroRes, Complemento, Bairro, Cidade, UF, CEP, Telefone;
    QString CodigoFlash, DigitoVerificadorAgenciaConta;
    TZUDaCedenteWS CedenteWS;
    TZUDaIdentDistribuicao IdentDistribuicao = TZUDaIdentDistribuicao::tbClienteDistribui;
    QString Operacao;
    TZUDaBoletoChavePIX PIX;
    TZUDaIntegradoraBoleto IntegradoraBoleto = TZUDaIntegradoraBoleto::tibNenhum;
    // 1 traditional, 2 book-entry.
    std::uint8_t TipoDocumento = 1;

    // Validated as a CPF or CNPJ and kept punctuated; an invalid number raises and keeps the old one.
    [[nodiscard]] const QString& CNPJCPF() const { return m_cnpjcpf; }
    void setCNPJCPF(const QString& valor);
    // A number is zero-padded to the selected bank's size, so select the bank first.
    [[nodiscard]] const QString& Agencia() const { return m_agencia; }
    void setAgencia(const QString& valor);
    [[nodiscard]] const QString& Conta() const { return m_conta; }
    void setConta(const QString& valor);

private:
    [[nodiscard]] QString ajustarNumero(const QString& valor, int tamanho) const;

    TZUDaBoleto* m_boleto;
    QString m_cnpjcpf, m_agencia, m_conta;
};

enum class TNivelLog : std::uint8_t { logNenhum, logSimples, logNormal, logCompleto, logParanoico };

struct TZUDaArquivos {
    TNivelLog LogNivel = TNivelLog::logNenhum;
    QString NomeArquivoLog;
    QString PathGravarRegistro;
    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;

    void Assign(const TZUDaArquivos& origem)
    {
        LogNivel = origem.LogNivel;
        PathGravarRegistro = origem.PathGravarRegistro;
        NomeArquivoLog = origem.NomeArquivoLog;
    }
};

struct TZUDaDataPeriodo {
    QDate DataInicio, DataFinal; // null = no date
};

class TZUDaBoletoWSFiltroConsulta {
public:
    TZUDaIndicadorSituacaoBoleto indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbNenhum;
    int contaCaucao = 0;
    QString cnpjCpfPagador;
    TZUDaDataPeriodo dataVencimento, dataRegistro, dataMovimento;
    int codigoEstadoTituloCobranca = 0;
    TZUDaIndicadorBoletoVencido boletoVencido = TZUDaIndicadorBoletoVencido::ibvNenhum;
    double indiceContinuidade = 0;
    int modalidadeCobranca = 0, carteira = 0, carteiraVariacao = 0, NumeroProtocolo = 0;
    QString Identificador;

    void Clear() { *this = TZUDaBoletoWSFiltroConsulta(); }
};

class TZUDaWebService : public fiscal::TDFeSSL {
public:
    TZUDaWebService();

    TTipoAmbienteWS Ambiente = TTipoAmbienteWS::tawsHomologacao;
    TOperacao Operacao = TOperacao::tpInclui;
    QString VersaoDF = QStringLiteral("1.2");
    TZUDaBoletoWSFiltroConsulta Filtro;
    // A step whose earlier outcome is unknown: each title is first looked up at the bank, and the
    // request goes out only when the bank does not show the step taken.
    bool ConsultarAntes = false;

    // A file name and in-memory contents exclude each other: the last one set wins.
    [[nodiscard]] const QString& ArquivoCRT() const { return m_arquivoCRT; }
    void setArquivoCRT(const QString& v) { m_arquivoCRT = v; }
    [[nodiscard]] const QString& ArquivoKEY() const { return m_arquivoKEY; }
    void setArquivoKEY(const QString& v) { m_arquivoKEY = v; }
    [[nodiscard]] const QByteArray& Certificado() const { return m_certificado; }
    void setCertificado(const QByteArray& v) { m_certificado = v; m_arquivoCRT.clear(); }
    [[nodiscard]] const QByteArray& ChavePrivada() const { return m_chavePrivada; }
    void setChavePrivada(const QByteArray& v) { m_chavePrivada = v; m_arquivoKEY.clear(); }

    // Overridden by the web-service dispatcher.
    virtual bool Enviar();

private:
    QString m_arquivoCRT, m_arquivoKEY;
    QByteArray m_certificado, m_chavePrivada;
};

struct TConfiguracoes {
    TZUDaArquivos Arquivos;
    TZUDaWebService WebService;
};

} // namespace kiv::finance::boleto
