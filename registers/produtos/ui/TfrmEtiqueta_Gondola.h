// The shelf label of one stock row, from the label template, one label per barcode and supplier
// code of the row.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>
#include <memory>

class QPushButton;

namespace kiv::platform::report {
class Report;
}

namespace kiv::platform::ui {
class Edit;
}

namespace kiv::registers::produtos::ui {

class TfrmEtiqueta_Gondola : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `pastaSistema`: the program folder the template paths are resolved against.
    TfrmEtiqueta_Gondola(shell::ui::CadastroContext context, QString pastaSistema, QWidget* parent = nullptr);
    ~TfrmEtiqueta_Gondola() override;

    void FormShow();
    void btnPesquisarClick();
    void btnGerarClick();
    // Fills the fields as a product choice does (the product register's "Etiqueta").
    void escolheProduto(int idProduto, int codigoMarca, const QString& codigo, const QString& descricao,
                        const QString& marca);

    // Where the prepared label goes; empty: the preview window.
    std::function<void(platform::report::Report&)> mostraRelatorio;

    platform::db::Query qryEtiqueta;
    platform::ui::Edit* edtCodigo = nullptr;
    platform::ui::Edit* edtDescricao = nullptr;
    platform::ui::Edit* edtMarca = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QPushButton* btnGerar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    shell::ui::CadastroContext m_context;
    QString m_pastaSistema;
    int m_idProduto = 0;     // hidden holders of the chosen product
    int m_codigoMarca = 0;
};

} // namespace kiv::registers::produtos::ui
