// Messages of the integrator's card-payment validator ("VFP-e"): the four requests, their answers, and their XML.
#pragma once

#include "fiscal/base/integrator/TZUDaIntegrador.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kiv::fiscal {

// Key of the validator in the integrator's test environment.
inline constexpr const char* kChaveValidadorTeste = "A7D04E61-5C2B-4E97-8F13-B6D0E2A49C58";

// The request XML of a VFP-e message: frame, constructor with the validator key, then the parameters in order.
QString GerarXmlVFPe(int identificador, const QString& metodo, const QString& chaveAcessoValidador,
                     const QList<QPair<QString, QString>>& parametros);

class TEnviarPagamento {
public:
    TEnviarPagamento() { Clear(); }
    void Clear();
    [[nodiscard]] QString AsXMLString() const;
    void setAsXMLString(const QString& xml);
    int Identificador = 0;
    QString ChaveAcessoValidador, ChaveRequisicao, Estabelecimento, SerialPOS, CNPJ;
    double IcmsBase = 0;
    double ValorTotalVenda = 0;
    bool HabilitarMultiplosPagamentos = false;
    bool HabilitarControleAntiFraude = false;
    QString CodigoMoeda;
    bool EmitirCupomNFCE = false;
    QString OrigemPagamento;
};

class TStatusPagamento {
public:
    void Clear() { *this = TStatusPagamento(); }
    [[nodiscard]] QString AsXMLString() const;
    int Identificador = 0;
    QString ChaveAcessoValidador, CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
    int Parcelas = 0;
    QString CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    QString Tipo;
    int UltimosQuatroDigitos = 0;
};

class TVerificarStatusValidador {
public:
    void Clear() { *this = TVerificarStatusValidador(); }
    [[nodiscard]] QString AsXMLString() const;
    int Identificador = 0;
    QString ChaveAcessoValidador;
    int IDFila = 0;
    QString CNPJ;
};

class TRespostaFiscal {
public:
    void Clear() { *this = TRespostaFiscal(); }
    [[nodiscard]] QString AsXMLString() const;
    int Identificador = 0;
    QString ChaveAcessoValidador;
    int IDFila = 0;
    QString ChaveAcesso, Nsu, NumerodeAprovacao, Bandeira, Adquirente, CNPJ, ImpressaoFiscal, NumeroDocumento;
};

class TRespostaPagamento {
public:
    void Clear();
    void setXML(const QString& xml);
    [[nodiscard]] const QString& XML() const { return m_xml; }
    TIntegradorResposta IntegradorResposta;
    int IDPagamento = 0;
    QString Mensagem, StatusPagamento, Retorno;

private:
    QString m_xml;
};

class TRespostaStatusPagamento {
public:
    void Clear();
    void setXML(const QString& xml);
    [[nodiscard]] const QString& XML() const { return m_xml; }
    TIntegradorResposta IntegradorResposta;
    QString Retorno;

private:
    QString m_xml;
};

class TRespostaVerificarStatusValidador {
public:
    void Clear();
    void setXML(const QString& xml);
    [[nodiscard]] const QString& XML() const { return m_xml; }
    TIntegradorResposta IntegradorResposta;
    QString CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
    int Parcelas = 0;
    int UltimosQuatroDigitos = 0;
    QString CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    QString Tipo, Retorno;

private:
    QString m_xml;
};

class TRetornoRespostaFiscal {
public:
    void Clear();
    void setXML(const QString& xml);
    [[nodiscard]] const QString& XML() const { return m_xml; }
    TIntegradorResposta IntegradorResposta;
    QString IdRespostaFiscal;

private:
    QString m_xml;
};

} // namespace kiv::fiscal
