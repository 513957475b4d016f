#pragma once
// The fluent permission object: restricts the look-up lists of entities, entity groups and
// budget units to the user's grants and shows or hides a form's include, alter and delete
// controls by the user's stored rights for one option.
//
//   TUserPermission::New()->ActionName("actEntidadesContabeis")
//       .ClientDataSetEmpresa([&](const QString& sql) { lista.reabre(sql); })
//       .Insert(btnIncluir).Execute(false);
//
// A look-up list is given as the function that closes it, takes the statement as its command
// text and opens it again.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace zalp::security {

using AlvoLista = std::function<void(const QString& sql)>;

// The statements of the three look-up lists (restricted when the kind is restricted).
QString SqlListaEmpresas();
QString SqlListaGrupos();
QString SqlListaUnidades();

class TUserPermission {
public:
    static std::shared_ptr<TUserPermission> New();

    TUserPermission& Insert(QWidget* c) {
        insert_ = c;
        return *this;
    }
    TUserPermission& Update(QWidget* c) {
        update_ = c;
        return *this;
    }
    TUserPermission& Delete(QWidget* c) {
        delete_ = c;
        return *this;
    }
    TUserPermission& View(QWidget* c) {
        view_ = c;
        return *this;
    }
    TUserPermission& ActionName(const QString& v) {
        actionName_ = v;
        return *this;
    }
    TUserPermission& ClientDataSetEmpresa(AlvoLista v) {
        empresa_ = std::move(v);
        return *this;
    }
    TUserPermission& ClientDataSetGrupoEnt(AlvoLista v) {
        grupo_ = std::move(v);
        return *this;
    }
    TUserPermission& ClientDataSetLocal(AlvoLista v) {
        local_ = std::move(v);
        return *this;
    }
    TUserPermission& Form(QWidget* f) {
        form_ = f;
        return *this;
    }
    TUserPermission& RzGroupName(const QString& v) {
        parentName_ = v;
        return *this;
    }
    // Restricts the lists, then shows or hides the given controls. updateMenu is kept for
    // the callers' sake and not used.
    TUserPermission& Execute(bool updateMenu = false);

private:
    QPointer<QWidget> insert_, update_, delete_, view_, form_;
    QString actionName_, parentName_;
    AlvoLista empresa_, grupo_, local_;
};

} // namespace zalp::security
