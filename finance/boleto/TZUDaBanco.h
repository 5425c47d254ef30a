#pragma once

// The component's bank slot: holds the one layout of the selected collection type, shows its
// numbers and sizes, and hands every bank-specific operation to it. A bank change is one
// assignment; the new layout starts with its own defaults.

#include "TZUDaBancoClass.h"

#include <memory>
#include <span>

namespace kiv::finance::boleto {

class TZUDaBoleto;

class TZUDaBanco {
public:
    explicit TZUDaBanco(TZUDaBoleto* owner);

    [[nodiscard]] TZUDaBoleto* ZUDaBoleto() const { return m_boleto; }
    [[nodiscard]] TZUDaBancoClass& BancoClass() const { return *m_layout; }

    [[nodiscard]] TZUDaTipoCobranca TipoCobranca() const { return m_tipo; }
    // A bank whose layout is not built yet raises and leaves the current one in place.
    void setTipoCobranca(TZUDaTipoCobranca tipo);

    [[nodiscard]] QString LocalPagamento() const;
    void setLocalPagamento(const QString& texto);
    QString CIP;

    [[nodiscard]] int Numero() const { return m_layout->Numero; }
    [[nodiscard]] int Digito() const { return m_layout->Digito; }
    [[nodiscard]] const QString& Nome() const { return m_layout->Nome; }
    [[nodiscard]] unsigned NumeroCorrespondente() const { return m_layout->NumeroCorrespondente; }
    [[nodiscard]] int TamanhoMaximoNossoNum() const { return m_layout->TamanhoMaximoNossoNum; }
    void setTamanhoMaximoNossoNum(int v) { m_layout->TamanhoMaximoNossoNum = v; }
    [[nodiscard]] int LayoutVersaoArquivo() const { return m_layout->LayoutVersaoArquivo; }
    void setLayoutVersaoArquivo(int v) { m_layout->LayoutVersaoArquivo = v; }
    [[nodiscard]] int LayoutVersaoLote() const { return m_layout->LayoutVersaoLote; }
    void setLayoutVersaoLote(int v) { m_layout->LayoutVersaoLote = v; }
    [[nodiscard]] unsigned CasasDecimaisMoraJuros() const { return m_layout->CasasDecimaisMoraJuros; }
    void setCasasDecimaisMoraJuros(unsigned v) { m_layout->CasasDecimaisMoraJuros = v; }
    [[nodiscard]] const QString& DensidadeGravacao() const { return m_layout->DensidadeGravacao; }
    void setDensidadeGravacao(const QString& v) { m_layout->DensidadeGravacao = v; }
    [[nodiscard]] QStringList& OrientacoesBanco() const { return m_layout->OrientacoesBanco; }
    void setOrientacoesBanco(const QStringList& v) { m_layout->OrientacoesBanco = v; }
    [[nodiscard]] int TamanhoAgencia() const { return m_layout->TamanhoAgencia; }
    [[nodiscard]] int TamanhoConta() const { return m_layout->TamanhoConta; }
    [[nodiscard]] int TamanhoCarteira() const { return m_layout->TamanhoCarteira; }
    [[nodiscard]] int TamanhoNumeroDocumento() const { return m_layout->TamanhoNumeroDocumento; }
    [[nodiscard]] const QString& CodigosMoraAceitos() const { return m_layout->CodigosMoraAceitos; }
    [[nodiscard]] const QString& CodigosGeracaoAceitos() const { return m_layout->CodigosGeracaoAceitos; }

    // The typeable line of a barcode, digits only.
    [[nodiscard]] QString ConverterCodigoBarrasITF25ParaLinhaDigitavel(const QString& codigoBarras) const;

    // Every other operation is the layout's own: BancoClass().Operacao(...).

private:
    friend class TZUDaBoleto;
    // A return file of another bank switches the layout; the one it replaced is kept aside so
    // that a reading that fails can give it back with its settings.
    struct Guardado {
        std::unique_ptr<TZUDaBancoClass> layout;
        TZUDaTipoCobranca tipo = TZUDaTipoCobranca::cobNenhum;
        QString localPagamento;
    };
    [[nodiscard]] Guardado trocarGuardando(TZUDaTipoCobranca tipo);
    void restaurar(Guardado&& guardado);

    TZUDaBoleto* m_boleto;
    std::unique_ptr<TZUDaBancoClass> m_layout;
    TZUDaTipoCobranca m_tipo = TZUDaTipoCobranca::cobNenhum;
    mutable QString m_localPagamento;
};

// The layout of a collection type, owned by the selector; null for a bank not built yet.
// A bank joins with its line in the one table of TZUDaBancos.cpp.
using FabricaLayout = std::unique_ptr<TZUDaBancoClass> (*)(TZUDaBanco* banco);
[[nodiscard]] FabricaLayout FabricaDoLayout(TZUDaTipoCobranca tipo);

// The banks a bank account can be given, as the register offers them: the name the account
// row holds (upper case), the collection type it selects and the bank's clearing code.
struct BancoSelecionavel {
    const char* nome;
    TZUDaTipoCobranca tipo;
    int numero;
    bool doNumero;   // a return file naming `numero` is read as this type (correspondents leave it to the bank)
};
[[nodiscard]] std::span<const BancoSelecionavel> BancosSelecionaveis();
// The collection type a bank number of a return file names, from the same table; cobNenhum for none. Banks whose
// wallet decides the type (637, 643) are TZUDaBoleto::GetTipoCobranca's.
[[nodiscard]] TZUDaTipoCobranca TipoCobrancaDoNumero(int numero);
// The collection type of an account's bank name, compared in upper case; cobNenhum for a
// name the register does not offer.
[[nodiscard]] TZUDaTipoCobranca TipoCobrancaDoNome(const QString& nome);
// Whether the bank's layout writes a CNAB 240 remittance of its own.
[[nodiscard]] bool BancoTemRemessa240(TZUDaTipoCobranca tipo);

} // namespace kiv::finance::boleto
