// The PIX component the program holds: receiver, environment, proxy, log, BR Codes, and the bound provider.
#pragma once

#include "payments/pix/TZUDaPSP.h"
#include "platform/decimal/Decimal.h"

#include <functional>

namespace kiv::payments::pix {

class TZUDaPixRecebedor {
public:
    [[nodiscard]] const QString& Nome() const { return m_nome; }
    void SetNome(const QString& v);
    [[nodiscard]] const QString& Cidade() const { return m_cidade; }
    void SetCidade(const QString& v);
    [[nodiscard]] const QString& UF() const { return m_uf; }
    void SetUF(const QString& v);
    [[nodiscard]] const QString& CEP() const { return m_cep; }
    void SetCEP(const QString& v);
    [[nodiscard]] int CodCategoriaComerciante() const { return m_mcc; }
    void SetCodCategoriaComerciante(int v);
    void Clear() { *this = {}; }

private:
    QString m_nome;
    QString m_cidade;
    QString m_uf;
    QString m_cep;
    int m_mcc = 0;
};

struct TZUDaPixDadosAutomacao {
    QString NomeSoftwareHouse;
    QString CNPJSoftwareHouse;
    QString NomeAplicacao;
    QString VersaoAplicacao;
    void Clear() { *this = {}; }
};

struct TZUDaHttpProxy {
    QString Host;
    QString Port;
    QString User;
    QString Pass;
    void Clear() { *this = {}; }
};

class TZUDaPixCD : public TZUDaPSPHost {
public:
    TZUDaPixCD() = default;
    ~TZUDaPixCD() override;
    TZUDaPixCD(const TZUDaPixCD&) = delete;
    TZUDaPixCD& operator=(const TZUDaPixCD&) = delete;

    TZUDaPixRecebedor Recebedor;
    TZUDaPixDadosAutomacao DadosAutomacao;
    TZUDaHttpProxy ProxyHttp;
    TZUDaPixCDAmbiente AmbienteAtual = TZUDaPixCDAmbiente::ambTeste;
    QString ArqLOG;
    int NivelLogAtual = 1;
    bool ValidarCopiaEColaAtivo = true;
    std::function<void(const QString& ALogLine, bool& Tratado)> QuandoGravarLog;
    std::function<void()> OnQuandoAlterarPSP;

    // Milliseconds, as the setting is kept.
    [[nodiscard]] int TimeOutMs() const { return m_timeOutMs; }
    void SetTimeOut(int ms) { m_timeOutMs = ms; }

    [[nodiscard]] TZUDaPSP* PSP() const { return m_psp; }
    // Binding is mutual: the provider is unbound from any other component, the old one from this.
    void SetPSP(TZUDaPSP* psp);
    // The bound provider is going away.
    void RemoverPSP(TZUDaPSP* psp);

    void RegistrarLog(const QString& ALinha, int aNivelLog);
    [[nodiscard]] QString GerarQRCodeEstatico(const QString& ChavePix, const platform::Decimal& Valor,
                                              const QString& infoAdicional = {}, const QString& TxId = {});
    [[nodiscard]] QString GerarQRCodeEstatico(const platform::Decimal& Valor, const QString& infoAdicional = {},
                                              const QString& TxId = {});
    [[nodiscard]] QString GerarQRCodeDinamico(const QString& Location, const QString& TxID,
                                              const platform::Decimal& Valor);

    // What the provider reads of the component.
    TZUDaPixCDAmbiente Ambiente() const override { return AmbienteAtual; }
    int TimeOut() const override { return (m_timeOutMs + 999) / 1000; }
    platform::net::ProxySettings Proxy() const override;
    int NivelLog() const override { return NivelLogAtual; }
    void RegistrarLog(const QString& linha) override { RegistrarLog(linha, 1); }
    QString RecebedorNome() const override { return Recebedor.Nome(); }
    QString RecebedorCidade() const override { return Recebedor.Cidade(); }
    QString GerarQRCodeDinamico(const QString& location) override { return GerarQRCodeDinamico(location, {}, {}); }
    bool ValidarCopiaECola() const override { return ValidarCopiaEColaAtivo; }
    void PSPDestruido(TZUDaPSP* psp) override { RemoverPSP(psp); }
    QString CNPJSoftwareHouse() const override { return DadosAutomacao.CNPJSoftwareHouse; }

private:
    [[noreturn]] void levantar(const QString& mensagem);
    void exigirRecebedor(QString& problemas) const;

    int m_timeOutMs = 90000;
    TZUDaPSP* m_psp = nullptr;
};

} // namespace kiv::payments::pix
