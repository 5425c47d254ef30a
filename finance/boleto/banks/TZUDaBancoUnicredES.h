#pragma once

// Unicred do Brasil (136) on the Unicred layout: its own digit over the number alone, printed
// nosso número, CNAB 240 headers and segment P, CNAB 400 detail and reader, the hooks of the
// generic 240 reader and all its code tables. The free field, segments Q and R and the
// interest, discount and fine codes of the 240 are Unicred's.

#include "TZUDaBancoUnicredRS.h"

namespace kiv::finance::boleto {

class TZUDaBancoUnicredES : public TZUDaBancoUnicredRS {
public:
    explicit TZUDaBancoUnicredES(TZUDaBanco* banco);

    [[nodiscard]] QString DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    // The 240 return carries a 19-character nosso número; read at that width, never by
    // changing the layout's own size.
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    [[nodiscard]] QString DefineSeuNumeroRetorno(const QString& linha) const override;
    [[nodiscard]] QString DefineNumeroDocumentoRetorno(const QString& linha) const override;
    [[nodiscard]] QString DefinerCnpjCPFRetorno240(const QString& linha) const override;
    void DefineRejeicaoComplementoRetorno(const QString& linha, TZUDaTitulo& titulo) const override;
    void DefineCanalLiquidacaoRetorno240(const QString& linha, TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoUnicredRS::CodMotivoRejeicaoToDescricao;
    // The instruction origin's text; the occurrence does not matter.
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;

    [[nodiscard]] QString DefineCodigoProtestoNegativacao(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString CodComplementoMovimento(const QString& codigo) const;
    [[nodiscard]] QString CodigoLiquidacaoDescricao(int canal) const;
    // "S" or "N" on this bank's own layout version, a space on any other.
    [[nodiscard]] QString DefineCaucionada(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString DefineCodigoJuros400(TZUDaCodigoJuros codigo, const platform::Decimal& valor) const;
    [[nodiscard]] QString DefineCodigoDesconto400(TZUDaCodigoDesconto codigo) const;
    [[nodiscard]] QString DefineCodigoMulta400(TZUDaCodigoMulta codigo) const;

protected:
    [[nodiscard]] CnabValues valoresSegmentoP(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] platform::Decimal multaPercentualEmValor(const TZUDaTitulo& titulo) const override;

private:
    // The lot version 944 names the bank "UNICRED" in the headers and writes version 044.
    [[nodiscard]] bool versao944() const { return LayoutVersaoLote == 944; }
};

} // namespace kiv::finance::boleto
