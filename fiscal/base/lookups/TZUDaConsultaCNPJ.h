// Look-up of a company in the federal company registry through one of four public JSON services.
#pragma once

#include "fiscal/base/EZUDaException.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kiv::fiscal {

// The longest reply of a look-up service read (one company's record).
inline constexpr qint64 kMaxRespostaCNPJ = 1024 * 1024;

enum class TZUDaCNPJProvedorWS : std::uint8_t { cwsNenhum, cwsBrasilAPI, cwsReceitaWS, cwsCNPJWS, cwsMinhaReceita };

struct TQSA {
    QString Codigo, Nome, Qualificacao, CodigoRepresentante, Representante, QualificacaoRepresentante;
};
using TListQSA = QList<TQSA>;

class EZUDaConsultaCNPJException : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

class EZUDaConsultaCNPJWSException : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

struct TZUDaConsultaCNPJWSResposta {
    QString NaturezaJuridica, EmpresaTipo;
    QDateTime Abertura;
    QString RazaoSocial, Fantasia, Porte, CNAE1;
    QStringList CNAE2;
    QString Endereco, Numero, Complemento, CEP, Bairro, Cidade, UF, Situacao, SituacaoEspecial, CNPJ;
    QDateTime DataSituacao, DataSituacaoEspecial;
    QString EndEletronico, Telefone, EFR, MotivoSituacaoCad, CodigoIBGE, InscricaoEstadual;
    double CapitalSocial = 0;
    bool Simples = false;
    QDateTime DataOpcaoSimples, DataExclusaoSimples;
    bool Mei = false;
    QDateTime DataOpcaoMei, DataExclusaoMei;
    TListQSA QSA;
    QString ResultString;
    int ResultCode = 0;
};

// Hosts of the services; tests point them at a local fake.
struct TZUDaConsultaCNPJHosts {
    QString ReceitaWS = QStringLiteral("https://receitaws.com.br");
    QString BrasilAPI = QStringLiteral("https://brasilapi.com.br");
    QString CNPJWSPublico = QStringLiteral("https://publica.cnpj.ws");
    QString CNPJWSComercial = QStringLiteral("https://comercial.cnpj.ws");
    QString MinhaReceita = QStringLiteral("https://minhareceita.org");
};

class TZUDaConsultaCNPJWS {
public:
    TZUDaConsultaCNPJWS(const QString& ACNPJ, const QString& AUsuario, const QString& ASenha, int ADefasagemMaxima);
    virtual ~TZUDaConsultaCNPJWS() = default;
    virtual bool Executar();
    int SendHttp(const QString& AMethod, const QString& AURL, QByteArray& LRetorno);
    TZUDaConsultaCNPJWS& AddHeaderParam(const QString& AParamName, const QString& AParamValue);
    void ClearHeaderParams() { m_headers.clear(); }

    [[nodiscard]] const TZUDaConsultaCNPJWSResposta& Resposta() const { return m_resposta; }
    QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    QString ArquivoCA;  // authorities of the services; empty: the system's
    TZUDaConsultaCNPJHosts Hosts;

protected:
    [[nodiscard]] QString CNPJLimpo() const;
    [[nodiscard]] QJsonObject LerObjeto() const;  // the body, unwrapped from "[...]" when needed

    QString m_cnpj, m_usuario, m_senha;
    int m_defasagemMaxima;
    TZUDaConsultaCNPJWSResposta m_resposta;
    QString m_resultString;  // the status text, and the transport's error from 300 on

private:
    QList<QPair<QString, QString>> m_headers;
};

class TZUDaConsultaCNPJWSReceitaWS : public TZUDaConsultaCNPJWS {
public:
    using TZUDaConsultaCNPJWS::TZUDaConsultaCNPJWS;
    bool Executar() override;
};

class TZUDaConsultaCNPJWSBrasilAPI : public TZUDaConsultaCNPJWS {
public:
    using TZUDaConsultaCNPJWS::TZUDaConsultaCNPJWS;
    bool Executar() override;

protected:
    [[nodiscard]] virtual QString URL() const;
};

class TZUDaConsultaCNPJWSMinhaReceita : public TZUDaConsultaCNPJWSBrasilAPI {
public:
    using TZUDaConsultaCNPJWSBrasilAPI::TZUDaConsultaCNPJWSBrasilAPI;

protected:
    [[nodiscard]] QString URL() const override;
};

class TZUDaConsultaCNPJWSCNPJWS : public TZUDaConsultaCNPJWS {
public:
    using TZUDaConsultaCNPJWS::TZUDaConsultaCNPJWS;
    bool Executar() override;
};

// Asks the program for the text of a captcha image (var ACaptcha).
using TZUDaConsultaCNPJSolicitarCaptcha = std::function<void(QString& ACaptcha)>;

class TZUDaConsultaCNPJ {
public:
    bool Consulta(const QString& ACNPJ, const QString& ACaptcha = {}, bool ARemoverEspacosDuplos = false);
    void Captcha(QIODevice* Stream);
    void Clear();

    TZUDaCNPJProvedorWS Provedor = TZUDaCNPJProvedorWS::cwsNenhum;
    QString Usuario, Senha;
    int DefasagemMaximo = 999;
    QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    QString ArquivoCA;
    TZUDaConsultaCNPJHosts Hosts;
    bool PesquisarIBGE = false;
    // Kept for the program's settings only: none of the four services shows a captcha, so it is never called.
    TZUDaConsultaCNPJSolicitarCaptcha OnSolicitarCaptcha;
    [[nodiscard]] QString IniServicos() const;
    void setIniServicos(const QString& v) { m_iniServicos = v; }

    // The registry data of the last successful look-up.
    TZUDaConsultaCNPJWSResposta Dados;
    [[nodiscard]] QString IBGE_Municipio() const { return Dados.CodigoIBGE; }
    [[nodiscard]] QString IBGE_UF() const { return Dados.CodigoIBGE.left(2); }
    [[nodiscard]] const QString& HTTPResponse() const { return Dados.ResultString; }
    [[nodiscard]] int HTTPResultCode() const { return Dados.ResultCode; }

private:
    QString m_iniServicos;
};

} // namespace kiv::fiscal
